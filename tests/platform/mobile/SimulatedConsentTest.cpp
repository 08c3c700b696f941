/*
 * Checks the simulated consent service along the path a game takes: update the request, load a
 * form, show it, read the status. The status starts as Unknown, an update settles whether consent
 * is required, and an answered form can turn Required into Obtained. The fixture turns the update
 * and load callbacks into return values by running one simulated second; a form's dismissal is
 * collected by the test itself, which has to run a frame to receive it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/mobile/SimulatedConsent.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using Status = ConsentSdk::ConsentStatus;
using Geography = ConsentSdk::DebugGeography;

class SimulatedConsentTest : public ::testing::Test {
  protected:
    // An empty result means success. `done` is checked apart from it, since an update that never
    // answered would otherwise look like one that succeeded.
    std::optional<FormError> Update(ConsentSdk::RequestParameters parameters = {}) {
        std::optional<FormError> error;
        bool done = false;
        consent->Update(parameters, [&](std::optional<FormError> e) {
            done = true;
            error = e;
        });
        w.Seconds(1.0);
        EXPECT_TRUE(done);
        return error;
    }
    // Null covers every failure, as the error itself is dropped.
    std::shared_ptr<ConsentForm> LoadForm() {
        std::shared_ptr<ConsentForm> form;
        consent->LoadForm(
            [&](std::shared_ptr<ConsentForm> loaded, std::optional<FormError>) { form = loaded; });
        w.Seconds(1.0);
        return form;
    }

    test::TestWorld w;
    std::shared_ptr<SimulatedConsent> consent = SimulatedConsent::Create();
};

// `required` decides when debugging plays no part; `debugGeography` overrides it, but only when
// the request also names this device as a test device.
struct GeographyCase {
    const char* name;
    bool required;
    Geography debugGeography;
    bool testDevice;
    Status status;
};

void PrintTo(const GeographyCase& c, std::ostream* out) {
    *out << c.name;
}

class ConsentGeography : public SimulatedConsentTest, public ::testing::WithParamInterface<GeographyCase> {};

TEST_P(ConsentGeography, DecidesWhetherConsentIsRequired) {
    const GeographyCase& c = GetParam();
    consent->SetRequired(c.required);
    ConsentSdk::RequestParameters parameters;
    parameters.consentDebugSettings.debugGeography = c.debugGeography;
    if (c.testDevice) parameters.consentDebugSettings.testDeviceHashedIds = {SimulatedConsent::kTestDeviceId};
    EXPECT_FALSE(Update(parameters));
    EXPECT_EQ(consent->GetConsentStatus(), c.status);
    EXPECT_EQ(consent->IsConsentFormAvailable(), c.status == Status::Required);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ConsentGeography,
    ::testing::Values(GeographyCase{"Required", true, Geography::Disabled, false, Status::Required},
                      // The game always asks for the EEA; off a test device that changes nothing.
                      GeographyCase{"DebugGeographyIgnoredOffTestDevices", false, Geography::EEA, false,
                                    Status::NotRequired},
                      GeographyCase{"TestDeviceInTheEEA", false, Geography::EEA, true, Status::Required},
                      GeographyCase{"TestDeviceOutsideTheEEA", true, Geography::NotEEA, true,
                                    Status::NotRequired}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedConsentTest, AShownFormIsAnsweredOnceAndConsentStays) {
    EXPECT_EQ(consent->GetConsentStatus(), Status::Unknown);
    Update();
    auto form = LoadForm();
    ASSERT_TRUE(form);
    std::vector<std::optional<FormError>> dismissals;
    form->Show([&](std::optional<FormError> error) { dismissals.push_back(error); });
    // With no wait for a player set, the form answers itself at this frame.
    w.Frames(1);
    // A form can be shown once: showing it again reports an error through the callback and leaves
    // the consent as it was.
    form->Show([&](std::optional<FormError> error) { dismissals.push_back(error); });
    w.Frames(1);
    ASSERT_EQ(dismissals.size(), 2u);
    EXPECT_FALSE(dismissals[0]);
    ASSERT_TRUE(dismissals[1]);
    EXPECT_EQ(dismissals[1]->code, FormError::Code::InvalidOperation);
    EXPECT_EQ(consent->GetConsentStatus(), Status::Obtained);
    Update();
    EXPECT_EQ(consent->GetConsentStatus(), Status::Obtained);
    // Consent survives a plain Update, but SetRequired clears it, even though consent was already
    // required before.
    consent->SetRequired(true);
    Update();
    EXPECT_EQ(consent->GetConsentStatus(), Status::Required) << "a new geography starts without consent";
}

TEST_F(SimulatedConsentTest, WaitingForThePlayerTheFormStaysUntilAnswered) {
    using Answer = SimulatedConsent::FormAnswer;
    consent->SetWaitForPlayer(true);
    EXPECT_FALSE(consent->AnswerForm(Answer::Consent)) << "no form is up";
    struct Case {
        Answer answer;
        Status status;
    };
    // A dismissed form leaves consent required; the game then shows a new one, as here.
    for (const Case& c :
         {Case{Answer::Dismiss, Status::Required}, Case{Answer::DoNotConsent, Status::Obtained},
          Case{Answer::Consent, Status::Obtained}}) {
        SCOPED_TRACE(SimulatedConsent::FormAnswerName(c.answer));
        // The cases share one consent object, so this also clears the consent an earlier case
        // obtained.
        consent->SetRequired(true);
        Update();
        auto form = LoadForm();
        ASSERT_TRUE(form);
        std::vector<std::optional<FormError>> dismissals;
        form->Show([&](std::optional<FormError> error) { dismissals.push_back(error); });
        w.Seconds(30.0);
        EXPECT_TRUE(dismissals.empty()) << "the form waits for the player";
        ASSERT_TRUE(consent->FormPending());
        EXPECT_EQ(consent->GetConsentStatus(), Status::Required);

        std::optional<FormError> second;
        // Loading a second form works while the first is up; only showing it is refused, and the
        // error goes to its own callback.
        LoadForm()->Show([&](std::optional<FormError> error) { second = error; });
        w.Frames(1);
        ASSERT_TRUE(second) << "one form on screen at a time";
        EXPECT_EQ(second->code, FormError::Code::InvalidOperation);
        EXPECT_TRUE(consent->FormPending());

        // The answer is taken at once, so the form is no longer pending, but the dismissal
        // callback waits for a frame. A second answer in between is refused.
        EXPECT_TRUE(consent->AnswerForm(c.answer));
        EXPECT_FALSE(consent->FormPending());
        EXPECT_TRUE(dismissals.empty()) << "the answer arrives at a frame, never inside the call";
        EXPECT_FALSE(consent->AnswerForm(c.answer)) << "answered once";
        w.Frames(1);
        ASSERT_EQ(dismissals.size(), 1u);
        // Even Dismiss arrives without an error: closing the form unanswered is a normal outcome.
        EXPECT_FALSE(dismissals[0]);
        EXPECT_EQ(consent->GetConsentStatus(), c.status);
        EXPECT_EQ(consent->lastAnswer(), c.answer);
    }
}

TEST_F(SimulatedConsentTest, OfflineOrWithoutAFormItFailsWithAnError) {
    consent->SetRequired(false);
    Update();
    EXPECT_FALSE(LoadForm()) << "no form where consent is not required";
    // The device goes offline only now, so the missing form above is due to consent not being
    // required and not to the network.
    w.device().SetInternetReachability(NetworkReachability::NotReachable);
    auto error = Update();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, FormError::Code::Network);
}

}  // namespace
}  // namespace cd

/*
 * Drives the consent component through its chain of update, form load, form show and reload, all
 * on simulated time. One fixture uses the simulated consent service, the other installs a scripted
 * one that can hold back consent or fail while loading or showing. Results are read from the
 * services' counters, the consent status and the error lines of the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/mobile/ServiceTimer.h"
#include "platform/mobile/SimulatedServices.h"
#include "services/GDPR.h"
#include "support/TestWorld.h"

namespace {

using Status = cd::ConsentSdk::ConsentStatus;

class GDPRTest : public ::testing::Test {
  protected:
    // The single frame lets the component start; the service's answers need more time, which the
    // test has to run itself.
    GDPR& StartGdpr() {
        auto& gdpr = cd::GameObject::Create("GDPR").AddComponent<GDPR>();
        w.Frames(1);
        return gdpr;
    }
    // Reading through Lines() leaves the log as it is, so earlier errors keep turning up until the
    // log is cleared.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : w.log->Lines())
            if (line.level == cd::LogLevel::Error) errors.push_back(line.text);
        return errors;
    }

    cd::test::TestWorld w;
    cd::SimulatedServices services{w.world};
};

TEST_F(GDPRTest, WhereConsentIsRequiredTheFormIsShownUntilThePlayerAnswers) {
    GDPR& gdpr = StartGdpr();
    w.Seconds(2.0);
    EXPECT_EQ(services.consent().formsShown(), 1);
    EXPECT_EQ(services.consent().GetConsentStatus(), Status::Obtained);
    // After the answer the form is loaded again and kept, but not shown: consent is no longer Required.
    EXPECT_NE(gdpr._consentForm, nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GDPRTest, WhereConsentIsNotRequiredNoFormIsLoaded) {
    // This has to come before StartGdpr(), because the component may send its request as soon as
    // it starts.
    services.consent().SetRequired(false);
    GDPR& gdpr = StartGdpr();
    w.Seconds(2.0);
    EXPECT_EQ(services.consent().formsShown(), 0);
    EXPECT_EQ(gdpr._consentForm, nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GDPRTest, AServiceErrorIsLoggedAndEndsTheChain) {
    // Without a network the update request itself fails, so the chain stops before any form is
    // loaded.
    w.device().SetInternetReachability(cd::NetworkReachability::NotReachable);
    GDPR& gdpr = StartGdpr();
    w.Seconds(2.0);
    EXPECT_EQ(Errors(), std::vector<std::string>{"No internet connection."});
    EXPECT_EQ(services.consent().formsShown(), 0);
    EXPECT_EQ(gdpr._consentForm, nullptr);
}

// A consent service whose form, once shown, is dismissed without consent for the first few times
// (or fails to show), so the chain's later steps can be seen.
class StubbornConsent final : public cd::ConsentSdk {
  public:
    int dismissalsWithoutConsent = 0;
    // While this is set, each show ends with the error and leaves the consent status as it was.
    std::optional<cd::FormError> showError;
    std::optional<cd::FormError> loadError;
    int loads = 0;
    int shows = 0;

    void Update(const RequestParameters& parameters, UpdateCallback done) override {
        lastParameters = parameters;
        // The answer comes from a timer and not from inside the call, so the caller has returned
        // before its callback runs.
        cd::ServiceTimer::After(0.1, [done] { done(std::nullopt); });
    }
    // A form is reported in every case, so the status and the scripted errors decide how far the
    // chain goes.
    bool IsConsentFormAvailable() const override { return true; }
    ConsentStatus GetConsentStatus() const override { return status; }
    void LoadForm(LoadCallback done) override {
        // Failed loads are counted too.
        ++loads;
        if (loadError) {
            // The error is copied when the load is asked for, so a test may change loadError
            // before the timer fires.
            cd::ServiceTimer::After(0.1, [done, error = *loadError] { done(nullptr, error); });
            return;
        }
        // The timer and the form both refer to this service without owning it, so it has to
        // outlive them.
        cd::ServiceTimer::After(0.1, [this, done] { done(std::make_shared<Form>(*this), std::nullopt); });
    }

    RequestParameters lastParameters;
    ConsentStatus status = ConsentStatus::Required;

  private:
    struct Form final : cd::ConsentForm {
        explicit Form(StubbornConsent& owner) : owner(owner) {}
        void Show(DismissedCallback dismissed) override {
            // Through this local reference the timer callback captures the service and not the
            // form, which may already be released when the timer fires.
            StubbornConsent& o = owner;
            ++o.shows;
            cd::ServiceTimer::After(0.1, [&o, dismissed] {
                if (o.showError) return dismissed(o.showError);
                if (o.shows > o.dismissalsWithoutConsent) o.status = ConsentStatus::Obtained;
                dismissed(std::nullopt);
            });
        }
        StubbornConsent& owner;
    };
};

// The base fixture is built first, simulated services included, so the install below comes later
// and takes the place of their consent service.
class GDPRChainTest : public GDPRTest {
  protected:
    // In place of the simulated one for the rest of the test.
    StubbornConsent& consent = w.Install<cd::ConsentSdk>(std::make_shared<StubbornConsent>());
};

TEST_F(GDPRChainTest, TheRequestAsksAsForAnAdultInTheEeaAndTheFormComesBackWhileConsentIsStillRequired) {
    // The steps are load, show, load, show, load, show, load. The first two dismissals leave
    // consent Required, the third show obtains it because 3 > 2, and the fourth load has nothing
    // left to show. With 0.1 s for the update and for each step this takes about 0.8 s, well
    // within the 3 s below.
    consent.dismissalsWithoutConsent = 2;
    StartGdpr();
    w.Seconds(3.0);
    EXPECT_FALSE(consent.lastParameters.tagForUnderAgeOfConsent);
    EXPECT_EQ(consent.lastParameters.consentDebugSettings.debugGeography,
              cd::ConsentSdk::DebugGeography::EEA);
    EXPECT_EQ(consent.shows, 3);
    EXPECT_EQ(consent.loads, 4);  // the last load finds consent given and shows nothing
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GDPRChainTest, LoadAndShowErrorsAreLoggedAndEndTheChain) {
    consent.showError = cd::FormError{cd::FormError::Code::Internal, "form failed"};
    StartGdpr();
    w.Seconds(3.0);
    EXPECT_EQ(consent.shows, 1);
    // A failed show is not followed by another load.
    EXPECT_EQ(consent.loads, 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{"form failed"});

    // Errors() reads the whole log, so the first error has to go before the second half is
    // checked.
    w.log->Clear();
    consent.showError.reset();
    consent.loadError = cd::FormError{cd::FormError::Code::Timeout, "load timed out"};
    // The first chain has ended with its error, so a second component is created to start a new
    // one.
    StartGdpr();
    w.Seconds(3.0);
    // This is still the one show from the first half, since a failed load delivers no form.
    EXPECT_EQ(consent.shows, 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{"load timed out"});
}

TEST_F(GDPRTest, WithoutAConsentServiceTheGameGoesOnWithAnError) {
    w.Remove<cd::ConsentSdk>();
    StartGdpr();
    w.Seconds(1.0);
    // Only the number of errors is checked, so their wording may change.
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace

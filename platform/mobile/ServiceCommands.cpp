// The console's `ads`, `remote`, `consent` and `review`: how a scenario or a playtester sets the simulated
// services. Registered for every console from here, so the console itself knows nothing of them.

#include <string>
#include <vector>

#include "platform/console/CommandArgs.h"
#include "platform/console/Console.h"
#include "platform/console/ConsoleError.h"
#include "platform/mobile/SimulatedAds.h"
#include "platform/mobile/SimulatedConsent.h"
#include "platform/mobile/SimulatedRemoteConfig.h"
#include "platform/mobile/SimulatedReview.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Written by hand, so a word added to the list in Ads must be added here too.
constexpr const char* kAdsUsage =
    "ads fill FORMAT 0..1 | ads latency FORMAT MS | ads fail-show FORMAT on|off | ads close [skip] | ads "
    "showing | ads click FORMAT | ads reward before-close|after-close | ads close-by-itself on|off";

// A real service binding has none of these knobs.
template <class Simulated, class Service>
Simulated& Stand(Service* service, const char* what) {
    // dynamic_cast gives null both for a null pointer and for a service of another type, so one
    // check covers nothing installed and a real binding alike.
    auto* simulated = dynamic_cast<Simulated*>(service);
    if (!simulated) throw ConsoleError(std::string(what) + ": no simulated " + what + " service is running");
    return *simulated;
}

bool OnOff(const CommandArgs& args, size_t index) {
    // The matched word's index is compared with 0, so on must stay first in the list.
    return args.Choice(index, {"on", "off"}) == 0;
}

AdFormat Format(const CommandArgs& args, size_t index) {
    // The names are built in the order of kAdFormats, so the index of the matched name picks the
    // format at the same place in that array.
    std::vector<std::string> names;
    for (AdFormat format : kAdFormats) names.emplace_back(AdFormatName(format));
    return kAdFormats[args.Choice(index, names)];
}

void Ads(Console& console, const CommandArgs& args) {
    args.ExpectAtLeast(1);
    // The service is looked up before the first word is matched, so without a simulated service
    // each form of the command fails in the same way.
    auto& ads = Stand<SimulatedAds>(console.world().FindService<AdsSdk>(), "ads");
    // The case numbers are positions in this list, so reordering or inserting a word means
    // renumbering the cases. Each case checks its own argument count, because the check above only
    // assures that the first word is there.
    switch (args.Choice(
        0, {"fill", "latency", "fail-show", "close", "showing", "click", "reward", "close-by-itself"})) {
        case 0: {
            args.ExpectCount(3);
            const double fill = args.Number(2, "a fill rate");
            // Both ends are allowed: 0 and 1 pass, while 1.2 is refused before the format's
            // settings are touched.
            if (fill < 0.0 || fill > 1.0) args.Fail("expected a fill rate from 0 to 1, got " + args[2]);
            ads.settings()[Format(args, 1)].fillRate = fill;
            break;
        }
        case 1: {
            args.ExpectCount(3);
            const int latency = args.Int(2, "milliseconds");
            if (latency < 0) args.Fail("expected 0 or more milliseconds, got " + args[2]);
            ads.settings()[Format(args, 1)].latencyMs = latency;
            break;
        }
        case 2: {
            args.ExpectCount(3);
            const AdFormat format = Format(args, 1);
            // ReadFormat in the services file reader draws the same line: it takes fail-show for
            // full-screen formats only.
            if (!IsFullScreen(format)) args.Fail("banners do not fail to show; use fill for them");
            ads.settings()[format].failShow = args.Choice(2, {"on", "off"}) == 0;
            break;
        }
        case 3: {
            args.ExpectCount(1, 2);
            // The second word is optional and is looked at only when present; skip is the one word
            // it may be.
            const bool skip = args.size() == 2 && args.Choice(1, {"skip"}) == 0;
            // A false result means there was nothing to close, which is an error here rather than
            // a silent success.
            if (!ads.Close(skip)) throw ConsoleError("ads close: no full-screen ad is on screen");
            break;
        }
        case 4: {
            args.ExpectCount(1);
            // The format is empty when nothing is up. That is a valid answer here and prints as
            // none, unlike in close and click, where it is an error.
            const auto format = ads.OnScreen();
            console.Print(std::string("ads showing = ") + (format ? AdFormatName(*format) : "none"));
            break;
        }
        case 5: {
            args.ExpectCount(2);
            const AdFormat format = Format(args, 1);
            if (!ads.Click(format))
                throw ConsoleError(std::string("ads click: no ") + AdFormatName(format) + " ad is on screen");
            break;
        }
        case 6:
            // Whether a rewarded ad pays just before its close or just after it.
            args.ExpectCount(2);
            ads.settings().rewardBeforeClose = args.Choice(1, {"before-close", "after-close"}) == 0;
            break;
        case 7:
            // Off: a full-screen ad stays up, frames going on, until `ads close`.
            args.ExpectCount(2);
            ads.settings().closeByItself = OnOff(args, 1);
            break;
    }
}

void Remote(Console& console, const CommandArgs& args) {
    args.ExpectCount(3);
    // The result is not needed: set is the only choice, and the call is there to check the word.
    args.Choice(0, {"set"});
    // The server's value: the game sees it after its next fetch and activate.
    Stand<SimulatedRemoteConfig>(console.world().FindService<RemoteConfig>(), "remote")
        .SetServerValue(args[1], args[2]);
}

void Consent(Console& console, const CommandArgs& args) {
    args.ExpectAtLeast(1);
    auto& consent = Stand<SimulatedConsent>(console.world().FindService<ConsentSdk>(), "consent");
    const size_t choice = args.Choice(0, {"required", "not-required", "answer", "wait-for-player"});
    // Indexes 0 and 1 are required and not-required, and 3 is wait-for-player, which leaves 2,
    // answer, for the code at the end.
    if (choice < 2) {
        args.ExpectCount(1);
        consent.SetRequired(choice == 0);
        return;
    }
    if (choice == 3) {
        args.ExpectCount(2);
        consent.SetWaitForPlayer(OnOff(args, 1));
        return;
    }
    // Answers the form waiting on screen, as the player's dialog does.
    args.ExpectCount(2);
    // The accepted words follow the order of kFormAnswers, so the chosen index leads back to the
    // answer. An answer added to that array is accepted here with no further change, but the usage
    // text at the registration is separate.
    std::vector<std::string> names;
    for (auto answer : SimulatedConsent::kFormAnswers)
        names.emplace_back(SimulatedConsent::FormAnswerName(answer));
    if (!consent.AnswerForm(SimulatedConsent::kFormAnswers[args.Choice(1, names)]))
        throw ConsoleError("consent answer: no consent form is waiting for an answer");
}

void Review(Console& console, const CommandArgs& args) {
    // Both forms take exactly two words, so one check serves them before the first word is
    // matched.
    args.ExpectCount(2);
    auto& review = Stand<SimulatedReview>(console.world().FindService<ReviewService>(), "review");
    if (args.Choice(0, {"answer", "wait-for-player"}) == 1) {
        review.SetWaitForPlayer(OnOff(args, 1));
        return;
    }
    // Names and answers share the order of kReviewAnswers, as in Consent.
    std::vector<std::string> names;
    for (auto answer : SimulatedReview::kReviewAnswers)
        names.emplace_back(SimulatedReview::ReviewAnswerName(answer));
    if (!review.AnswerReview(SimulatedReview::kReviewAnswers[args.Choice(1, names)]))
        throw ConsoleError("review answer: no review card is waiting for an answer");
}

// The commands are registered during static initialisation, as a side effect of setting this
// constant; nothing reads its value. The object file therefore has to be linked in although no
// other code refers to it by name: a linker that leaves it out of a static library leaves out the
// commands too.
[[maybe_unused]] const bool serviceCommandsRegistered = [] {
    Console::RegisterStandardCommand("ads", Ads, kAdsUsage);
    Console::RegisterStandardCommand("remote", Remote, "remote set KEY VALUE");
    Console::RegisterStandardCommand(
        "consent", Consent,
        "consent required|not-required | consent answer consent|do-not-consent|dismiss | "
        "consent wait-for-player on|off");
    Console::RegisterStandardCommand("review", Review,
                                     "review answer submitted|not-now | review wait-for-player on|off");
    return true;
}();

}  // namespace

}  // namespace cd

// The vehicles' sounds as the silent recorder hears them: engine loops pitched by the revs, the
// rotor following its speed, tyre squeal while sliding, one report per shot.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/kits/vehicles/BikeController.h"
#include "platform/kits/vehicles/BikeSettings.h"
#include "platform/kits/vehicles/CarController.h"
#include "platform/kits/vehicles/EngineSound.h"
#include "platform/kits/vehicles/HelicopterController.h"
#include "platform/kits/vehicles/HelicopterSound.h"
#include "platform/kits/vehicles/SkidSound.h"
#include "platform/kits/weapons/WeaponLauncher.h"
#include "platform/kits/weapons/WeaponLauncherSound.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using Kind = AudioCommand::Kind;

// The sample count is `seconds` times the 1000 passed as the third argument, so the default gives
// 1000 samples, each with the value 100. The tests tell clips apart by name alone.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 1.0f) {
    return std::make_shared<AudioClip>(name, 1, 1000,
                                       std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100));
}

std::filesystem::path Fixture(const char* name) {
    return std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / name;
}

// GoogleTest builds the fixture anew for each test, so every test steps its own world and none
// hears another's voices.
class VehicleSoundTest : public ::testing::Test {
  protected:
    AudioRecorder& Recorder() { return *w.world.Service<AudioSystem>().recorder(); }

    // The voice playing from `path` now, or null.
    const AudioRecorder::Voice* VoiceOf(const std::string& path) {
        // The pointer leads into the recorder's list, so tests ask again after stepping the world
        // instead of holding on to it.
        for (const auto& voice : Recorder().playing())
            if (voice.source == path) return &voice;
        return nullptr;
    }

    // A child "Sound" of `parent` holding a looped source with `clip` and the component T.
    template <class T>
    T& AddSound(GameObject& parent, std::shared_ptr<AudioClip> clip) {
        // The child's name gives the source its path: under "Car" the voice is looked up as
        // "/Car/Sound".
        GameObject& object = GameObject::Create("Sound");
        object.transform().SetParent(&parent.transform(), false);
        auto& source = object.AddComponent<AudioSource>();
        // With play-on-awake off, the source does not start by itself, so a voice heard later is
        // the doing of T.
        source.playOnAwake = false;
        source.clip = std::move(clip);
        return object.AddComponent<T>();
    }

    test::TestWorld w;
};

TEST_F(VehicleSoundTest, CarEngineSoundsOnlyWhileRunningAndRisesWithTheRevs) {
    SceneFile::Build(Fixture("car_on_ground.json"));
    GameObject& carObject = *GameObject::Find("Car");
    auto& car = *carObject.GetComponent<CarController>();
    auto& engine = AddSound<EngineSound>(carObject, Clip("engine"));
    w.Seconds(1.0);
    EXPECT_EQ(VoiceOf("/Car/Sound"), nullptr) << "silent with the engine off";

    car.StartEngine();
    // Half the delay here, then a whole delay plus half a second below: the second check falls
    // half a delay and half a second after the engine is due to run.
    w.Seconds(car.engineStartDelay * 0.5);
    EXPECT_EQ(VoiceOf("/Car/Sound"), nullptr) << "silent while it is being started";
    w.Seconds(car.engineStartDelay + 0.5);
    const AudioRecorder::Voice* idle = VoiceOf("/Car/Sound");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->clip, "engine");
    EXPECT_TRUE(idle->loop);
    // Copied before the world steps on, as the baseline for the later comparisons.
    const float idlePitch = idle->pitch, idleVolume = idle->volume;
    EXPECT_NEAR(idlePitch, engine.minPitch, 0.05f);

    // The pitch climbs with the revs through first gear, and the throttle makes it louder.
    car.throttleInput = 1.0f;
    float lastRpm = car.engineRPM, lastPitch = idlePitch;
    int rises = 0;
    for (int i = 0; i < 6; ++i) {
        w.Seconds(0.1);
        // A step in which the revs gained 50 or less, or fell, is not compared, because the pitch
        // need not rise then. Both last values are renewed all the same, so each comparison is
        // with the step just before.
        if (car.engineRPM > lastRpm + 50.0f) {
            ++rises;
            EXPECT_GT(VoiceOf("/Car/Sound")->pitch, lastPitch) << "at " << car.engineRPM << " rpm";
        }
        lastRpm = car.engineRPM;
        lastPitch = VoiceOf("/Car/Sound")->pitch;
    }
    // With fewer than three of the six steps counted, the pitch check above would have proved
    // little.
    EXPECT_GE(rises, 3);
    EXPECT_GT(lastPitch, idlePitch + 0.2f);
    EXPECT_GT(VoiceOf("/Car/Sound")->volume, idleVolume * 1.5f);
    EXPECT_LE(lastPitch, engine.maxPitch);

    car.StopEngine();
    w.Frames(1);
    EXPECT_EQ(VoiceOf("/Car/Sound"), nullptr) << "it stops with the engine";
    EXPECT_EQ(Recorder().playing().size(), 0u);
}

TEST_F(VehicleSoundTest, MotorbikeEnginePlaysItsSettingsLoopsAndABicycleIsSilent) {
    SceneFile::Build(Fixture("bike_on_ground.json"));
    GameObject& bikeObject = *GameObject::Find("Motorbike");
    auto& bike = *bikeObject.GetComponent<BikeController>();
    // The idle loop names a clip; the others do not and fall back to the source's own clip.
    bike.Settings()->idleSound.name = "sounds/horn";
    AddSound<EngineSound>(bikeObject, Clip("engine"));
    auto& cycleObject = *GameObject::Find("Bicycle");
    // The bicycle gets the same component and a clip of its own, so its silence cannot come from
    // having nothing to play.
    AddSound<EngineSound>(cycleObject, Clip("pedals"));
    w.Seconds(1.0);

    const AudioRecorder::Voice* idle = VoiceOf("/Motorbike/Sound");
    ASSERT_NE(idle, nullptr) << "a ridden motorbike idles";
    EXPECT_EQ(idle->clip, "sounds/horn");
    EXPECT_EQ(VoiceOf("/Bicycle/Sound"), nullptr);

    bike.throttleInput = 1.0f;
    w.Seconds(2.0);
    const AudioRecorder::Voice* high = VoiceOf("/Motorbike/Sound");
    ASSERT_NE(high, nullptr);
    // Idle played the named clip, so hearing "engine" here shows both that the loop was switched
    // and that the unnamed one fell back.
    EXPECT_EQ(high->clip, "engine");
    EXPECT_EQ(bike.engineSound, BikeEngineSound::High);
    EXPECT_NEAR(high->pitch, bike.engineSoundPitch, 0.1f);
    EXPECT_GT(high->pitch, 1.1f) << "higher than idle";

    bike.SetEnabled(false);
    w.Frames(1);
    EXPECT_EQ(VoiceOf("/Motorbike/Sound"), nullptr) << "nobody rides it: silent";
}

TEST_F(VehicleSoundTest, RotorLoopFollowsTheRotorSpeedAndStopsWhenItHasWoundDown) {
    SceneFile::Build(Fixture("heli_pad.json"));
    GameObject& heliObject = *GameObject::Find("Heli");
    auto& heli = *heliObject.GetComponent<HelicopterController>();
    // Here the source sits on the helicopter itself, next to the HelicopterSound fetched below, so
    // the voice's path is "/Heli" with no child.
    auto& source = heliObject.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = Clip("rotor");
    auto& sound = *heliObject.GetComponent<HelicopterSound>();
    w.Seconds(1.0);
    EXPECT_EQ(VoiceOf("/Heli"), nullptr) << "rotor still";

    heli.EngineOn();
    float lastPitch = 0.0f, lastVolume = 0.0f;
    // Four steps of 0.4 s reach 1.6 s, short of the two-second spool-up, so pitch and volume must
    // still be rising at every sample.
    for (int i = 0; i < 4; ++i) {
        w.Seconds(0.4);  // spooling up over two seconds
        const AudioRecorder::Voice* voice = VoiceOf("/Heli");
        ASSERT_NE(voice, nullptr);
        EXPECT_TRUE(voice->loop);
        EXPECT_GT(voice->pitch, lastPitch);
        EXPECT_GT(voice->volume, lastVolume);
        EXPECT_NEAR(voice->volume, sound.maxVolume * heli.rotorFraction(), 0.05f);
        lastPitch = voice->pitch;
        lastVolume = voice->volume;
    }
    w.Seconds(1.0);
    EXPECT_NEAR(VoiceOf("/Heli")->pitch, sound.maxPitch, 0.05f);

    heli.EngineOff();
    w.Seconds(1.0);
    ASSERT_NE(VoiceOf("/Heli"), nullptr) << "still winding down";
    // `lastPitch` dates from 1.6 s into the spool-up, before the pitch had reached its top, so a
    // slight drop from full speed is not enough.
    EXPECT_LT(VoiceOf("/Heli")->pitch, lastPitch);
    // A whole spool-down time on top of the second already gone, so the rotor must have stopped:
    // the fraction is compared with exactly zero.
    w.Seconds(heli.spoolDownTime);
    EXPECT_EQ(heli.rotorFraction(), 0.0f);
    EXPECT_EQ(VoiceOf("/Heli"), nullptr);
}

TEST_F(VehicleSoundTest, EachShotOfItsOwnLauncherPlaysTheReportOnce) {
    SceneFile::Build(Fixture("tank_weapon.json"));
    GameObject& launcherObject = *GameObject::Find("/Tank/Launcher");
    auto& launcher = *launcherObject.GetComponent<WeaponLauncher>();
    auto& source = launcherObject.AddComponent<AudioSource>();
    source.playOnAwake = false;
    auto& sound = launcherObject.AddComponent<WeaponLauncherSound>();
    sound.shot = Clip("shot", 0.7f);
    // Another gun in the scene: its shots are not this launcher's to sound.
    GameObject& other = GameObject::Create("OtherGun");
    other.transform().SetPosition({40, 1, 0});
    auto& otherLauncher = other.AddComponent<WeaponLauncher>();
    w.Frames(2);
    // Empties the log, so whatever was recorded while the scene settled is not counted.
    Recorder().Take();

    int shots = 0;
    // `Shoot` is tried on every frame and refuses until the interval has passed. Shots fall near
    // 0, 0.5, 1.0 and 1.5 s, which makes 4; a fifth would be due at about 2.0 s, when the loop is
    // over.
    for (int frame = 0; frame < 120; ++frame) {  // two seconds, a shot every half second
        if (launcher.Shoot()) ++shots;
        otherLauncher.Shoot();
        w.Frames(1);
    }
    int reports = 0;
    // Only Play entries count, since the log can hold other kinds of command. Checking the source
    // of each shows that the other gun adds none.
    for (const auto& entry : Recorder().Take())
        if (entry.kind == Kind::Play) {
            EXPECT_EQ(entry.clip, "shot");
            EXPECT_EQ(entry.source, "/Tank/Launcher");
            ++reports;
        }
    EXPECT_EQ(shots, 4);
    EXPECT_EQ(reports, shots);

    sound.SetEnabled(false);
    // 0.8 s outlasts both the 0.7 s clip and the half second between shots, so the next `Shoot` is
    // accepted.
    w.Seconds(0.8);  // the last report rings out
    Recorder().Take();
    EXPECT_TRUE(launcher.Shoot());
    w.Frames(1);
    EXPECT_EQ(Recorder().Take().size(), 0u) << "switched off, the gun is silent";
}

TEST_F(VehicleSoundTest, TyresSquealWhileTheCarSlidesAndFallQuietWhenItGrips) {
    SceneFile::Build(Fixture("car_on_ground.json"));
    GameObject& carObject = *GameObject::Find("Car");
    auto& car = *carObject.GetComponent<CarController>();
    auto& skid = AddSound<SkidSound>(carObject, Clip("skid"));
    car.StartEngine();
    w.Seconds(1.5);
    car.throttleInput = 1.0f;
    w.Seconds(4.0);
    EXPECT_EQ(VoiceOf("/Car/Sound"), nullptr) << "a straight run does not squeal";

    // Hand brake and full lock at speed: the rear steps out.
    car.throttleInput = 0.0f;
    car.handbrakeInput = 1.0f;
    car.steerInput = 1.0f;
    bool squealed = false;
    // Stops at the first frame with a voice, so the slide and volume below are read while the
    // squeal is on. After 60 frames, one second, it gives up.
    for (int i = 0; i < 60 && !squealed; ++i) {
        w.Frames(1);
        squealed = VoiceOf("/Car/Sound") != nullptr;
    }
    ASSERT_TRUE(squealed);
    EXPECT_GT(skid.slide(), 0.0f);
    EXPECT_NEAR(VoiceOf("/Car/Sound")->volume, skid.maxVolume * skid.slide(), 1e-3f);

    car.steerInput = 0.0f;
    car.handbrakeInput = 0.0f;
    car.brakeInput = 0.3f;
    w.Seconds(8.0);
    EXPECT_EQ(VoiceOf("/Car/Sound"), nullptr) << "gripping again, the squeal fades out";
}

}  // namespace
}  // namespace cd

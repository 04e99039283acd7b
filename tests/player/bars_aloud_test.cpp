/*
 * Moves the keyboard focus across the controls of both bars with the screen reader on, and
 * compares what is spoken with the expected words in four languages. The fixture starts the lesson
 * in the language of the test, and its focus helper returns the speech heard after one move of the
 * focus. hearSpeech takes away what it returns, so whatever the set-up or a change of bar makes
 * the reader say has to be drained before the next comparison.
 */
#include "lessons/praxel_program.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/runtime/device.h"
#include "player/bar/lpl_player_controller.h"
#include "player/bar/player_ui.h"
#include "player/bar/time_tracker.h"
#include "player/buttons/player_button.h"
#include "player/buttons/player_speed_control.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/panels/recorder/recorder_speed_control.h"
#include "player/panels/settings/ui_settings_panel.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/recorder/recorder_ui.h"
#include "player/switch/player_recorder_controller.h"
#include "support/fake_machine.h"

namespace lm::player {
namespace {

// Expected speech, the control's name and then its kind after a comma, for the language the device
// is set to.
struct Said {
    const char* language;
    const char* tracker;
    const char* slower;
    const char* faster;
    const char* layers;
};

/// The atom's lesson in the language of the test, with the screen reader switched on.
struct BarsAloud : lessons::PraxelProgram<>, testing::WithParamInterface<Said> {
    // The language travels in through the base's constructor, since this body runs only when the
    // base is already built.
    BarsAloud() : PraxelProgram([] { runtime::device().language = GetParam().language; }) {
        test::fakeProcesses();
        press(Key::F10);
        advance(3s);
        test::hearSpeech();
    }
    QString focus(kit::Control& control) {
        kit::FocusManager::active()->setFocus(&control, kit::FocusCause::Keyboard);
        advance(1s);
        // Several utterances come back joined by a bar, so a control said twice fails the
        // comparison.
        return test::hearSpeech().join(" | ");
    }
};

TEST_P(BarsAloud, TheTimeTrackerTheSpeedButtonsAndTheLayerSliderAreSaidByTheirNamesAndKinds) {
    const Said said = GetParam();
    auto& bars = *PlayerRecorderController::instance();
    const PlayerUI& player = *bars.playerController()->ui();
    EXPECT_EQ(focus(*player.timeTracker()), said.tracker);
    EXPECT_EQ(focus(*player.speedController()->btnSlower()), said.slower);
    EXPECT_EQ(focus(*player.speedController()->btnFaster()), said.faster);
    EXPECT_EQ(focus(*test::find<UIDisplayToolSlider>(stage())), said.layers);
    click(*player.btnEdit());
    advance(2s);
    ASSERT_TRUE(bars.recorderController());
    // Takes away what the switch to the recorder made the reader say; otherwise it would be joined
    // to the time tracker's words.
    test::hearSpeech();
    const RecorderUI& recorder = *bars.recorderController()->ui();
    EXPECT_EQ(focus(*recorder.timeTracker()), said.tracker);
    EXPECT_EQ(focus(*recorder.speedController()->slower()), said.slower);
    EXPECT_EQ(focus(*recorder.speedController()->faster()), said.faster);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, BarsAloud,
    testing::Values(Said{"en", "Position, slider", "Slower, button", "Faster, button", "Layer slider, slider"},
                    Said{"de", "Position, Schieberegler", "Langsamer, Schaltfläche", "Schneller, Schaltfläche",
                         "Schichtenregler, Schieberegler"},
                    Said{"es", "Posición, control deslizante", "Más lento, botón", "Más rápido, botón",
                         "Control deslizante de capas, control deslizante"},
                    Said{"pt-BR", "Posição, controle deslizante", "Mais devagar, botão", "Mais rápido, botão",
                         "Controle deslizante das camadas, controle deslizante"}));

} // namespace
} // namespace lm::player

// Sharing: the invitation and the bare link through the intent bridge, the ad controller's
// share flag, and the desktop bridge's clipboard copy.

#include "game/ads/NativeShare.hpp"
#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/UI.hpp"
#include "game/ads/AdController.hpp"
#include "game/ads/DesktopIntentBridge.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "support/NavHarness.hpp"
#include "support/PlayHarness.hpp"
#include "support/RecordingIntentBridge.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// Defined ahead of INVITATION, which is built from it: constants in one file are initialised in
// the order they are written.
const std::string LINK = "https://play.google.com/store/apps/details?id=com.glimmerfizz.game";
const std::string INVITATION = "Play with me with new free game Glimmerfizz"
                               "Download the game on play store at  " +
                               LINK;

// The calls of one text share through a chooser.
std::vector<std::string> TextShareCalls() {
    // The numbers are the recorder's handles: 2 is the intent and 3 the chooser made from it, so
    // startActivity must launch 3. Tests compare the whole list, so the order of the calls counts
    // too.
    return {"New android.content.Intent",
            "Call 2 setAction \"ACTION_SEND\"",
            "Call 2 putExtra \"EXTRA_TEXT\" \"" + INVITATION + "\"",
            "Call 2 putExtra \"EXTRA_SUBJECT\" \"Glimmerfizz\"",
            "Call 2 setType \"text/plain\"",
            "CallStatic createChooser 2 \"Share Via\"",
            "Call activity startActivity 3"};
}

} // namespace

TEST(Share, BothShareButtonsSendTheInvitationThroughAChooserAndTellTheAdController) {
    for (bool fromPlayScreen : {false, true}) {
        // Both the bridge and the game are made anew for each pass, so the recorded calls and the
        // share flag come from that pass's button alone.
        test::RecordingIntentBridge bridge;
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        if (fromPlayScreen) {
            GameController::action->onShareTouched();
        } else {
            auto* share = engine::GameObject::Create("Share")->AddComponent<NativeShare>();
            h.Frame();
            share->onShareTouched();
        }
        EXPECT_EQ(bridge.calls, TextShareCalls()) << (fromPlayScreen ? "play screen" : "button");
        EXPECT_TRUE(AdController::controller->onShareTouch);
    }
}

TEST(Share, TheScreenshotShareSendsTheBareLinkWithoutAChooserOrTheAdFlag) {
    test::RecordingIntentBridge bridge;
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    auto* share = engine::GameObject::Create("Share")->AddComponent<NativeShare>();
    h.Frame();
    share->ShareScreenshotWithText();
    EXPECT_TRUE(h.log().Contains("ShareScreenshotWithText"));
    // Differs from the chooser share in three ways: the type is set before the extras, the subject
    // is empty, and the activity starts handle 2, the intent itself, since no chooser is created.
    std::vector<std::string> expected = {"New android.content.Intent",
                                         "Call 2 setAction \"ACTION_SEND\"",
                                         "Call 2 setType \"text/plain\"",
                                         "Call 2 putExtra \"EXTRA_SUBJECT\" \"\"",
                                         "Call 2 putExtra \"EXTRA_TEXT\" \"" + LINK + "\"",
                                         "Call activity startActivity 2"};
    EXPECT_EQ(bridge.calls, expected);
    EXPECT_FALSE(AdController::controller->onShareTouch);
}

namespace {
// The clipboard writer is a plain function and can't capture a test's local list, so it reaches
// the list through this pointer. It must be set before anything is shared.
std::vector<std::string>* g_clipboard = nullptr;
bool RecordClipboard(std::string_view text) {
    // Copies the text into a string of its own, because a string_view may not outlive the call.
    g_clipboard->emplace_back(text);
    return true;
}
} // namespace

TEST(Share, TheDesktopBridgeCopiesTheSharedTextAndShowsTheNotice) {
    engine::LogCapture log;
    std::vector<std::string> clipboard;
    g_clipboard = &clipboard;
    engine::Application::SetClipboardWriter(&RecordClipboard);
    std::vector<std::string> notices;
    // The lambda holds notices by reference, so the list is declared first and outlives the
    // bridge.
    DesktopIntentBridge bridge([&](const std::string& text) { notices.push_back(text); });
    IntentBridge::Install(&bridge);

    NativeShare::ShareTextViaChooser(INVITATION, "Glimmerfizz");
    // Only the text is copied; the subject passed beside it does not reach the clipboard.
    EXPECT_EQ(clipboard, std::vector<std::string>{INVITATION});
    EXPECT_EQ(notices, std::vector<std::string>{"Copied \u2014 paste it to a friend"});
    EXPECT_TRUE(log.Contains("Share: Copied \u2014 paste it to a friend"));

    // The writer is a global setting that would outlast this test. It is removed before the
    // pointer is cleared, so it can't be called with no list behind it.
    engine::Application::SetClipboardWriter(nullptr);
    g_clipboard = nullptr;
}

namespace {
std::vector<std::string>* g_sheet = nullptr;
// Joins subject and text with " | ", so a share without a subject is recorded as " | " followed by
// its text.
bool RecordSheet(std::string_view subject, std::string_view text) {
    g_sheet->push_back(std::string(subject) + " | " + std::string(text));
    return true;
}
} // namespace

// A browser with a share sheet: the invitation (with its subject) and the bare link go there,
// nothing is copied and no "Copied" notice shows.
TEST(Share, WithAShareSheetTheBridgeHandsTheTextToItInsteadOfCopying) {
    engine::LogCapture log;
    std::vector<std::string> clipboard;
    std::vector<std::string> sheet;
    g_clipboard = &clipboard;
    g_sheet = &sheet;
    // The clipboard writer is installed as well as the sheet, so an empty clipboard proves that
    // the sheet was preferred and not that copying was impossible.
    engine::Application::SetClipboardWriter(&RecordClipboard);
    engine::Application::SetShareSheet(&RecordSheet);
    std::vector<std::string> notices;
    DesktopIntentBridge bridge([&](const std::string& text) { notices.push_back(text); });
    IntentBridge::Install(&bridge);

    NativeShare::ShareTextViaChooser(INVITATION, "Glimmerfizz");
    // Used without a game object or a frame, so the link is set by hand. The empty argument leads
    // to the empty subject in the second sheet entry.
    NativeShare link;
    link.Sharelink = LINK;
    link.Generalshare("");
    EXPECT_EQ(sheet, (std::vector<std::string>{"Glimmerfizz | " + INVITATION, " | " + LINK}));
    EXPECT_TRUE(clipboard.empty());
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(log.Contains("Share: handed to the share sheet"));

    engine::Application::SetShareSheet(nullptr);
    engine::Application::SetClipboardWriter(nullptr);
    g_clipboard = nullptr;
    g_sheet = nullptr;
}

TEST(Share, TheWinScreensShareButtonSharesTheInvitation) {
    test::RecordingIntentBridge bridge;
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    Timer::timer->Win();
    // Long enough for the win screen to be up; the assertion after it stops the test before it
    // searches a screen that isn't showing.
    h.Seconds(5.1);
    ASSERT_TRUE(Timer::timer->WinUI->activeSelf());
    engine::GameObject* share = Timer::timer->WinUI->FindChild("Box")->FindChild("Share");
    ASSERT_NE(share, nullptr);
    // Runs the button's handler directly, without a simulated click, so this covers what the
    // button is wired to and not whether it can be hit.
    share->GetComponent<engine::Button>()->onClick();
    EXPECT_EQ(bridge.calls, TextShareCalls());
}

TEST(Share, TheHomeScreensShareButtonSharesTheInvitation) {
    test::RecordingIntentBridge bridge;
    test::NavHarness h;
    h.Load("HomeScene");
    h.Seconds(1.6); // the menu slides in
    h.ClickUi("ShareButton");
    EXPECT_EQ(bridge.calls, TextShareCalls());
    // Stops the test here if the home scene brought no ad controller, since the next line reads
    // through the pointer.
    ASSERT_NE(AdController::controller, nullptr);
    EXPECT_TRUE(AdController::controller->onShareTouch);
}

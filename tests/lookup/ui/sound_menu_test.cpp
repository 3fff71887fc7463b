/*
 * Checks that the synthetic voice menu item starts checked, switches the session's synthesis flag
 * when triggered, and is remembered in the data folder for later windows. Three sessions open on
 * one temporary folder in turn. The first turns the item off, the second starts with it off and
 * turns it back on, and the last reads the saved preference with no window at all.
 */
#include "learner/SynthesisPreference.h"
#include "lookup/ui/MainWindow.h"
#include "session/Session.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"
#include "support/SyntheticVoiceRequired.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

QAction* syntheticVoiceItem(MainWindow& window) { return window.findChild<QAction*>(QStringLiteral("syntheticVoice")); }

// The 声音 menu's 合成语音 item: on by default, given to the session, and kept
// in the learner's file for the next window.
TEST(SoundMenuTest, SyntheticVoiceItemIsKeptInTheLearnersPreferences)
{
    // The requirement is checked before any folder, session or window is made.
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    QTemporaryDir folder;
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    {
        // Each block ends its window and session before the next one opens on the same folder, so
        // the second block sees only what the first one saved.
        Session session{DataFolder(folder.path())};
        MainWindow window(session, dialogs, clipboard, QString());
        QAction* item = syntheticVoiceItem(window);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(session.synthesis());
        item->trigger();
        EXPECT_FALSE(session.synthesis());
        // The saved preference is already off after one trigger, while the window is still open.
        EXPECT_FALSE(loadSynthesisPreference(session));
    }
    {
        Session session{DataFolder(folder.path())};
        MainWindow window(session, dialogs, clipboard, QString());
        EXPECT_FALSE(syntheticVoiceItem(window)->isChecked());
        EXPECT_FALSE(session.synthesis()) << "off from the start of the next window";
        syntheticVoiceItem(window)->trigger();
        EXPECT_TRUE(session.synthesis());
    }
    // No window here: the preference is read straight from the folder and must be on again after
    // the second block's trigger.
    Session session{DataFolder(folder.path())};
    EXPECT_TRUE(loadSynthesisPreference(session));
}

} // namespace

#pragma once

#include <vector>

class QAction;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tessaly {

class ReadingSlots;

// The main window's menu items, named for what they do. Each is paired with
// its object name in the one table that builds the menus, but for the sound
// menu's, which is built on its own.
struct MainWindowActions {
    // File
    QAction* readSentence = nullptr;
    QAction* readSyllable = nullptr;
    QAction* findEntries = nullptr;
    QAction* history = nullptr;
    QAction* addToWordList = nullptr;
    QAction* wordLists = nullptr;
    QAction* quit = nullptr;
    // Data
    QAction* addPhraseRule = nullptr;
    QAction* createPolyphone = nullptr;
    QAction* saveScenario = nullptr;
    QAction* countRows = nullptr;
    QAction* importRecordings = nullptr;
    QAction* fillListsByReading = nullptr;
    QAction* fillListsByMeaning = nullptr;
    QAction* clearLists = nullptr;
    QAction* resetPriorities = nullptr;
    QAction* addMissingPolyphones = nullptr;
    QAction* removeDuplicates = nullptr;
    QAction* setLatestVersion = nullptr;
    QAction* syncLocalToRemote = nullptr;
    QAction* syncRemoteToLocal = nullptr;
    QAction* addCharacter = nullptr;
    QAction* addReading = nullptr;
    // Settings
    QAction* setReadingGap = nullptr;
    // Connection
    QAction* useRemote = nullptr;
    QAction* useLocal = nullptr;
    // Display
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    QAction* zoomReset = nullptr;
    QAction* coloursOfDesktop = nullptr;
    QAction* coloursLight = nullptr;
    QAction* coloursDark = nullptr;
    QAction* toneColours = nullptr;
    QAction* romanisationStored = nullptr;
    QAction* romanisationYale = nullptr;
    QAction* romanisationIpa = nullptr;
    // Sound
    QAction* levelLoudness = nullptr;
    std::vector<QAction*> tempoSteps; // one per step of kTempoSteps, in order
    QAction* syntheticVoice = nullptr;
    // Help
    QAction* help = nullptr;
    QAction* aboutProgram = nullptr;
    QAction* aboutAuthor = nullptr;
};

// The main window's buttons and boxes, named for what they do.
struct MainWindowButtons {
    QPushButton* lookUp = nullptr;            // Command7
    QPushButton* lookUpSelection = nullptr;   // Command2
    QPushButton* pasteCharacter = nullptr;    // Command3
    QPushButton* pasteIntoCommon = nullptr;   // Command4
    QPushButton* setCommonReading = nullptr;  // Command9
    QPushButton* readSentence = nullptr;      // Command5
    QPushButton* readSyllable = nullptr;      // Command1
    QPushButton* meaningView = nullptr;       // Command6
    QPushButton* commonView = nullptr;        // Command10
    QPushButton* scenarioView = nullptr;      // Command11
};

// Every control a commands object of the main window may wire.
struct MainWindowControls {
    MainWindowActions actions;
    MainWindowButtons buttons;
    QLineEdit* characterBox = nullptr; // Text1
    QPlainTextEdit* pane = nullptr;    // Text2
    ReadingSlots* readingSlots = nullptr;
    // The search panel in the left margin, hidden until asked for.
    QWidget* searchPanel = nullptr;
    QLineEdit* searchBox = nullptr;
    QListWidget* searchResults = nullptr;
};

} // namespace tessaly

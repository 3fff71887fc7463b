#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// A piece of the open data a dictionary is built from, where this machine has it.
struct OpenDataPiece {
    QString path;     // the file or folder (for the voice, its program); empty when not there
    QString package;  // the Debian package that installs it
    QString variable; // the environment variable that named the folder; empty for the package's own
    QString folder;   // the folder looked in; empty for the voice
    QString fileName; // the file looked for there

    bool installed() const { return !path.isEmpty(); }
    // Why it is not there, in words for the person building: the package to
    // install, or the folder the variable names and what it lacks.
    QString absence() const;
    // A folder named by the variable that is not there: a wrong setting, not
    // data left out, so nothing is built from it.
    bool namedFolderMissing() const;
};

// The open data installed on this machine.
struct OpenDataSources {
    OpenDataPiece lexicon;     // Rime's Cantonese character dictionary (the word one beside it)
    QString lexiconWords;      // empty when the word dictionary is missing
    OpenDataPiece hanDatabase; // Unicode's Han database folder
    OpenDataPiece voice;       // the synthetic voice that records every reading

    // Looks in the Debian packages' folders, or where TESSALY_RIME_DIR and
    // TESSALY_UNIHAN_DIR say.
    static OpenDataSources onThisMachine();
    // Why no dictionary is built from these, none when one is: the lexicon
    // alone makes a dictionary and the rest adds to it, but a folder a
    // variable names wrongly refuses the build rather than leave its data out.
    std::optional<QString> refusal() const;
    bool canBuild() const { return !refusal(); }
};

} // namespace tessaly

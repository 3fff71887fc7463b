/*
 * Keeps whether readings without a recording are spoken by the synthetic voice, stored as "on" or
 * "off" text in the learner's file.
 */
#include "learner/SynthesisPreference.h"

#include "learner/LearnerFile.h"

namespace tessaly {

namespace {

const QString kSynthesis = QStringLiteral("synthetic_voice");

} // namespace

bool loadSynthesisPreference(const Session& session)
{
    try {
        // Only an explicit "off" turns the voice off; a missing value reads as on.
        return openUserFile(session).preference(kSynthesis).value_or(QStringLiteral("on")) != QLatin1String("off");
    } catch (const UserFileUnavailable&) {
        // An unreadable file also counts as on, matching the default for a value never set.
        return true;
    }
}

void saveSynthesisPreference(const Session& session, bool on)
{
    try {
        openUserFile(session).setPreference(kSynthesis, on ? QStringLiteral("on") : QStringLiteral("off"));
    } catch (const UserFileUnavailable&) {
    }
}

} // namespace tessaly

#pragma once

#include "core/backend/BackendClient.h"

#include <QString>

namespace youth {

// How the youth forms read the answer to a save: the snackbar text, and whether it saved. Only
// status 200 with `success` JSON true saves; a body that is not an object, a `success` that is not a
// boolean or a `message` that is not a text is "Erreur de connexion: " and the reason, printed
// after `diagnosticHead` too.
struct JeuneSaveOutcome {
    bool saved = false;
    QString message;
};
JeuneSaveOutcome readJeuneSave(const core::Reply& reply, const QString& savedText, const QString& refusedText,
                               const QString& diagnosticHead);

} // namespace youth

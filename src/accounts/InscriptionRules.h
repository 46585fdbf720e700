#pragma once

// Rules and texts the sign-up and password recovery pages share.

#include <QString>

#include <optional>

class QWidget;

namespace core {
struct Problem;
} // namespace core

namespace accounts {

// What the sign-up and church pages show for a church that never reached them, and how they begin
// the text of a failed exchange with the server.
inline const QString kNoChurch = QStringLiteral("Nom d'église non disponible");
inline const QString kConnectionPrefix = QStringLiteral("Erreur de connexion au serveur : ");

// The address rule of the sign-up and recovery forms: the text must begin with something that
// matches ^[^@]+@[^@]+\.[^@]+ ; whatever follows that beginning is not looked at.
bool startsWithEmailAddress(const QString& text);

// A whole number as a person types it: blanks around it and one leading sign allowed, digits only
// (no grouping, no decimal point). None for anything else, or a number too large to send.
std::optional<qint64> parseWholeNumber(const QString& text);

// Why a request got no answer, in words for the user: follows "Erreur de connexion … : ".
QString describeFailure(const core::Problem& problem);
// Why a reply body could not be read as JSON.
QString describeNotJson(const core::Problem& problem);
// Why a reply read as JSON did not have the expected shape.
QString describeShape(const core::Problem& problem);

// A page is in place while it is on the window's route stack: a reply that arrives after it was
// popped or replaced is dropped, even before the page itself is deleted.
bool isInPlace(const QWidget* page);

} // namespace accounts

#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// What every error the program raises about the backend has in common: one French text.
class Error : public std::exception {
public:
    explicit Error(QString detail) : m_detail(std::move(detail)) {}
    const QString& detail() const { return m_detail; }

private:
    QString m_detail;
};

// An error the program raises itself. Its text form is "Exception: " followed by its message;
// an operation that catches one and raises its own nests that text in the new message.
class AppError : public Error {
public:
    using Error::Error;
    const QString& message() const { return detail(); }
    QString text() const { return QStringLiteral("Exception: ") + detail(); }
    const char* what() const noexcept override { return "AppError"; }
};

// A reply body that is not JSON.
class FormatError : public Error {
public:
    using Error::Error;
    const QString& description() const { return detail(); }
    const char* what() const noexcept override { return "FormatError"; }
};

// A reply that parsed as JSON but holds a value of the wrong type where a record expects another.
class DecodeError : public Error {
public:
    using Error::Error;
    const QString& description() const { return detail(); }
    const char* what() const noexcept override { return "DecodeError"; }
};

// What was wrong with a reply, in the words a page shows where it gives an error's own text: one
// set of sentences, so that a reader never sees the parser's or the runtime's own wording.
namespace replyFault {
inline QString notJson()
{
    return QStringLiteral("Réponse du serveur invalide : ce n'est pas du JSON.");
}
inline QString nonNumericId()
{
    return QStringLiteral("Réponse du serveur invalide : identifiant non numérique.");
}
inline QString notAnInteger(const QString& value)
{
    return QStringLiteral("Réponse du serveur invalide : nombre entier attendu, reçu « %1 ».").arg(value);
}
inline QString notAList()
{
    return QStringLiteral("Réponse du serveur invalide : une liste était attendue.");
}
// A reply that the server answered with a status the call does not accept.
inline QString status(const QString& code)
{
    return QStringLiteral("Erreur du serveur (statut %1).").arg(code);
}
// A reply that could not be read, with what was wrong in it (`description`, a fragment or one of
// the sentences above, which is kept as it is).
inline QString unreadable(const QString& description)
{
    const QString lead = QStringLiteral("Réponse du serveur invalide");
    if (description.trimmed().isEmpty())
        return lead + u'.';
    if (description.startsWith(QStringLiteral("Réponse du serveur")))
        return description;
    const bool ended = description.endsWith(u'.') || description.endsWith(u'!') || description.endsWith(u'?');
    return lead + QStringLiteral(" : ") + description + (ended ? QString() : QStringLiteral("."));
}
// A failed exchange whose transport gave no words of its own.
inline QString noExchange()
{
    return QStringLiteral("L'échange avec le serveur a échoué.");
}
} // namespace replyFault

} // namespace core

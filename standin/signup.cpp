/*
 * Creates administrator accounts in two steps and resets forgotten passwords with a short-lived
 * code. Both sign-up steps run the same checks on the account data, but only the second writes:
 * the account, its e-mail address and the church's details, in one transaction. A reset request
 * stores the hash of a fresh code in password_resets, and the reset itself checks the code against
 * that row before it changes the password in accounts. The four handlers take their input through
 * jsonObject, which answers a bad body itself. registerSignupRoutes must run before the tables are
 * used, and seedDemoSignupEmails needs the demo accounts to exist already.
 */
#include "ServerImpl.h"

#include <sodium.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace standin {

namespace {

// The e-mail address of an account, and what each sign-up told of its church. Kept beside the
// accounts table rather than in it, so that connexion.php and the account store stay as they are.
const QString kSignupSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS account_emails (
    id_admin INTEGER PRIMARY KEY REFERENCES accounts(id_admin),
    email TEXT NOT NULL UNIQUE COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS church_registrations (
    id INTEGER PRIMARY KEY,
    id_admin INTEGER NOT NULL REFERENCES accounts(id_admin),
    nom_eglise TEXT NOT NULL,
    nombre_de_fidele INTEGER NOT NULL,
    contact TEXT NOT NULL,
    localisation TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS password_resets (
    id_admin INTEGER PRIMARY KEY REFERENCES accounts(id_admin),
    code_hash TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    attempts INTEGER NOT NULL DEFAULT 0
);
)");

// The stand-in serves one local church: every new administrator joins it, and step 2 records the
// details the administrator gives of it.
const QString kSignupChurch = QStringLiteral("Église Locale de Bethel");
// What the client hands step 2 when step 1 named no church: never a church of its own.
const QString kPlaceholderChurch = QStringLiteral("Nom d'église non disponible");
// Given to createAccount for each account made here; the request has no say in it.
const QString kSignupType = QStringLiteral("ULMARO");

// Compared with QString::size, which counts UTF-16 units, so a character outside the basic plane
// counts as two. Two messages below spell out the 6 and must change along with it.
constexpr int kMinPasswordLength = 6;
// The number of wrong tries at which the pending code is deleted, so the fifth wrong try is the
// last.
constexpr int kMaxResetAttempts = 5;

// One text for an unknown address, no pending reset, an expired code and a wrong code, so the
// reply does not tell which it was.
const QString kInvalidCode = QStringLiteral("Code de réinitialisation invalide ou expiré.");
const QString kServerError = QStringLiteral("Erreur interne du serveur.");

// Pairs an address with a login rather than an id, because the id is looked up in accounts when
// the row is inserted.
struct DemoEmail {
    const char* login;
    const char* email;
};

// So that the recovery can be tried on the demo accounts too.
const DemoEmail kDemoEmails[] = {
    {"ulmaro", "ulmaro@example.org"},
    {"yulmaro", "yulmaro@example.org"},
    {"bn", "bn@example.org"},
    {"bnyulmaro", "bnyulmaro@example.org"},
};

// The sign-up pages read `error`; the recovery pages read `message`.
void signupFailure(Exchange& exchange, int status, const QString& error)
{
    exchange.reply(status,
                   JsonReply().add(QStringLiteral("success"), false).add(QStringLiteral("error"), error));
}

// The request's JSON object, or none after answering 400 through `refuse`.
std::optional<QJsonObject> jsonObject(Exchange& exchange, const std::function<void(const QString&)>& refuse)
{
    // The declared type is tested before the body is parsed, so a form post gets a message about
    // its type and not about broken JSON.
    if (mediaType(exchange.request.header(QStringLiteral("Content-Type")).toUtf8()) != "application/json") {
        refuse(
            QStringLiteral("Type de contenu non pris en charge : du JSON (application/json) est attendu."));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(exchange.request.body, &error);
    // An array such as [1] parses without error, so the test for an object is needed as well. An
    // empty body already fails as a parse error.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        refuse(QStringLiteral("JSON invalide : un objet est attendu."));
        return std::nullopt;
    }
    // Checked here so that the four handlers get this refusal without a call of their own.
    if (const std::optional<QString> refusal = overlongJsonField(document.object())) {
        refuse(*refusal);
        return std::nullopt;
    }
    return document.object();
}

// Each named member must be a JSON text; the first that is not is named in the refusal.
std::optional<QString> missingText(const QJsonObject& object, const QStringList& names)
{
    for (const QString& name : names) {
        // value() gives an undefined value for an absent name, so a missing member, a null and a
        // number are all refused alike. An empty text passes and is left to the later checks.
        if (!object.value(name).isString())
            return QStringLiteral("Champ manquant ou invalide : %1.").arg(name);
    }
    return std::nullopt;
}

bool isEmailAddress(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(email).hasMatch();
}

// Has three outcomes: true, false, or none when the query failed. Callers must test for none
// first, or a database error would pass for a free login or address.
std::optional<bool> exists(Server::Impl& server, const QString& sql, const QString& value)
{
    const SqlResult found = server.db.run(sql, {value});
    if (!found.ok)
        return std::nullopt;
    return !found.rows.isEmpty();
}

// The checks both steps make on the account data; the reason for a refusal and its status, or none.
std::optional<QPair<int, QString>> accountDataRefusal(Server::Impl& server, const QString& login,
                                                      const QString& email, const QString& password)
{
    // The checks on the text alone come first, so malformed input is refused with 400 before any
    // query runs.
    if (isBlank(login))
        return QPair<int, QString>(400, QStringLiteral("Veuillez entrer un login."));
    if (!isEmailAddress(email))
        return QPair<int, QString>(400, QStringLiteral("Veuillez entrer une adresse email valide."));
    if (password.size() < kMinPasswordLength)
        return QPair<int, QString>(400,
                                   QStringLiteral("Le mot de passe doit contenir au moins 6 caractères."));
    const std::optional<bool> loginTaken =
        exists(server, QStringLiteral("SELECT 1 FROM accounts WHERE login = ?"), login);
    // The email column is declared COLLATE NOCASE, so an address that differs from a stored one
    // only in the case of its ASCII letters counts as taken.
    const std::optional<bool> emailTaken =
        exists(server, QStringLiteral("SELECT 1 FROM account_emails WHERE email = ?"), email);
    // Both lookups must have succeeded before either result is read below. When login and address
    // are both taken, the login is the one reported.
    if (!loginTaken || !emailTaken)
        return QPair<int, QString>(500, kServerError);
    if (*loginTaken)
        return QPair<int, QString>(409, QStringLiteral("Ce login est déjà utilisé."));
    if (*emailTaken)
        return QPair<int, QString>(409, QStringLiteral("Cette adresse email est déjà utilisée."));
    return std::nullopt;
}

// Step 1: checks the account data and names the church the account will belong to. Nothing is
// stored: step 2 sends everything again, and the user may go back and change it in between.
void creationCompte(Exchange& exchange)
{
    // jsonObject refuses through this callback, so its errors come in the `error` member like the
    // other refusals of this handler.
    const auto refuse = [&](const QString& error) { signupFailure(exchange, 400, error); };
    const std::optional<QJsonObject> body = jsonObject(exchange, refuse);
    if (!body)
        return;
    if (const auto missing = missingText(
            *body, {QStringLiteral("login"), QStringLiteral("email"), QStringLiteral("password")})) {
        refuse(*missing);
        return;
    }
    const QString login = body->value(QStringLiteral("login")).toString();
    // Only the address is trimmed, here and in the other handlers, so that later lookups match
    // what was stored. Login and password are kept as typed, outer spaces included.
    const QString email = body->value(QStringLiteral("email")).toString().trimmed();
    const QString password = body->value(QStringLiteral("password")).toString();
    if (const auto refusal = accountDataRefusal(exchange.server, login, email, password)) {
        signupFailure(exchange, refusal->first, refusal->second);
        return;
    }
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Compte vérifié."))
                            .add(QStringLiteral("eglise"), kSignupChurch));
}

// Step 2: creates the account with its e-mail address and records the church's details, together
// or not at all.
void finaliserInscription(Exchange& exchange)
{
    const auto refuse = [&](const QString& error) { signupFailure(exchange, 400, error); };
    const std::optional<QJsonObject> body = jsonObject(exchange, refuse);
    if (!body)
        return;
    if (const auto missing =
            missingText(*body, {QStringLiteral("login"), QStringLiteral("email"), QStringLiteral("password"),
                                QStringLiteral("nom_eglise"), QStringLiteral("contact"),
                                QStringLiteral("localisation")})) {
        refuse(*missing);
        return;
    }
    const QJsonValue count = body->value(QStringLiteral("nombre_de_fidele"));
    const double countValue = count.toDouble(-1);
    if (!count.isDouble() || countValue < 0 || countValue != std::trunc(countValue) || countValue > 1e9) {
        refuse(QStringLiteral("Le nombre de fidèles doit être un nombre entier positif."));
        return;
    }
    const QString login = body->value(QStringLiteral("login")).toString();
    const QString email = body->value(QStringLiteral("email")).toString().trimmed();
    const QString password = body->value(QStringLiteral("password")).toString();
    const QString church = body->value(QStringLiteral("nom_eglise")).toString();
    const QString contact = body->value(QStringLiteral("contact")).toString();
    const QString localisation = body->value(QStringLiteral("localisation")).toString();
    if (isBlank(church) || church == kPlaceholderChurch) {
        refuse(QStringLiteral("Le nom de l'église est manquant."));
        return;
    }
    if (isBlank(contact) || isBlank(localisation)) {
        refuse(QStringLiteral("Le contact et la localisation de l'église sont obligatoires."));
        return;
    }
    // Repeated although step 1 made the same checks: nothing was reserved then, so the login or
    // address may have been taken since, and this request may carry other data.
    if (const auto refusal = accountDataRefusal(exchange.server, login, email, password)) {
        signupFailure(exchange, refusal->first, refusal->second);
        return;
    }

    Server::Impl& server = exchange.server;
    // createAccount comes first because the two other rows need the new id_admin. Its result is
    // used only as success or failure, so the id is read back by login within the same
    // transaction.
    const bool stored = server.db.transaction([&] {
        if (!createAccount(server, login, password, church, kSignupType))
            return false;
        const SqlResult created =
            server.db.run(QStringLiteral("SELECT id_admin FROM accounts WHERE login = ?"), {login});
        if (!created.ok || !created.first())
            return false;
        const qint64 id = created.first()->value(QStringLiteral("id_admin")).toLongLong();
        // The && runs the second insert only if the first succeeded. The UNIQUE rule on email
        // makes the first fail when another sign-up stored the address after the check above.
        return server.db
                   .run(QStringLiteral("INSERT INTO account_emails (id_admin, email) VALUES (?, ?)"),
                        {id, email})
                   .ok &&
               server.db
                   .run(QStringLiteral("INSERT INTO church_registrations (id_admin, nom_eglise, "
                                       "nombre_de_fidele, contact, localisation) VALUES (?, ?, ?, ?, ?)"),
                        {id, church, qint64(countValue), contact, localisation})
                   .ok;
    });
    if (!stored) {
        // A race with another sign-up of the same login or address ends here too.
        signupFailure(exchange, 409,
                      QStringLiteral("Le compte n'a pas pu être créé : login ou adresse email "
                                     "déjà utilisé."));
        return;
    }
    exchange.reply(201, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"), QStringLiteral("Inscription finalisée.")));
}

// No value means either that no account has the address or that the query failed, and only *failed
// tells these apart. Callers must test it before they read an empty result as an unknown address.
std::optional<qint64> accountOfEmail(Server::Impl& server, const QString& email, bool* failed)
{
    const SqlResult found =
        server.db.run(QStringLiteral("SELECT id_admin FROM account_emails WHERE email = ?"), {email});
    *failed = !found.ok;
    if (!found.ok || !found.first())
        return std::nullopt;
    return found.first()->value(QStringLiteral("id_admin")).toLongLong();
}

// The code is text and not a number, so leading zeros survive: "004217" keeps its six characters.
QString freshCode()
{
    // Six digits, each drawn without bias.
    QString code;
    // randombytes_uniform(10) gives 0 to 9, and adding it to the character 0 gives the digit: a
    // draw of 7 becomes "7".
    for (int i = 0; i < 6; ++i)
        code.append(QChar(u'0' + char16_t(randombytes_uniform(10))));
    return code;
}

// Answers the same whether or not an account has the address, so that the page tells no one which
// addresses are registered. The code goes out by e-mail in the real service; the stand-in sends no
// mail and prints it on its own console instead.
void requestPasswordReset(Exchange& exchange)
{
    // Refusals go through fail here and not through signupFailure, as the recovery pages look for
    // another member than the sign-up pages.
    const auto refuse = [&](const QString& message) { exchange.fail(400, message); };
    const std::optional<QJsonObject> body = jsonObject(exchange, refuse);
    if (!body)
        return;
    // No missingText call is needed: an absent or non-text email becomes an empty string, which
    // fails the address pattern just below.
    const QString email = body->value(QStringLiteral("email")).toString().trimmed();
    if (!isEmailAddress(email)) {
        refuse(QStringLiteral("Veuillez entrer une adresse email valide."));
        return;
    }
    Server::Impl& server = exchange.server;
    bool failed = false;
    const std::optional<qint64> account = accountOfEmail(server, email, &failed);
    if (failed) {
        exchange.fail(500, kServerError);
        return;
    }
    // Without an account this block is skipped and control falls to the same reply as with one.
    if (account) {
        const QString code = freshCode();
        // The table gets only the hash, made with the same function as for passwords, so
        // resetPassword can check the code with verifyPassword.
        const std::optional<QByteArray> hash = hashPassword(server.options, code);
        // Expiry is kept as Unix time in seconds: with a lifetime of 900, a code made at 1000 gets
        // 1900. As id_admin is the primary key of password_resets, the insert drops the account's
        // older row, and its count of wrong tries starts again at 0.
        const qint64 expires = QDateTime::currentSecsSinceEpoch() + server.options.resetCodeLifetimeSeconds;
        // A new code replaces the previous one.
        if (!hash || !server.db
                          .run(QStringLiteral("INSERT OR REPLACE INTO password_resets (id_admin, code_hash, "
                                              "expires_at, attempts) VALUES (?, ?, ?, 0)"),
                               {*account, QString::fromLatin1(*hash), expires})
                          .ok) {
            exchange.fail(500, kServerError);
            return;
        }
        // Kept for lastResetCode, and only after the row was stored. The key is in lower case
        // because lastResetCode looks it up that way, and recordMutex guards the map for both.
        if (server.options.record) {
            std::lock_guard lock(server.recordMutex);
            server.issuedResetCodes.insert(email.toLower(), code);
        }
        // The division drops the remainder, so a lifetime of 90 seconds is printed as 1 minute.
        std::printf("Code de réinitialisation pour %s : %s (valable %d minutes)\n",
                    email.toUtf8().constData(), code.toUtf8().constData(),
                    server.options.resetCodeLifetimeSeconds / 60);
        // Output to a pipe or file is buffered, so without the flush the code could show up long
        // after the request.
        std::fflush(stdout);
    }
    exchange.reply(200, JsonReply()
                            .add(QStringLiteral("success"), true)
                            .add(QStringLiteral("message"),
                                 QStringLiteral("Si un compte correspond à cette adresse, un code de "
                                                "réinitialisation vient d'y être envoyé.")));
}

// A code serves once, until it expires, and only for a few wrong tries.
void resetPassword(Exchange& exchange)
{
    const auto refuse = [&](const QString& message) { exchange.fail(400, message); };
    const std::optional<QJsonObject> body = jsonObject(exchange, refuse);
    if (!body)
        return;
    if (const auto missing = missingText(
            *body, {QStringLiteral("email"), QStringLiteral("token"), QStringLiteral("password")})) {
        refuse(*missing);
        return;
    }
    const QString email = body->value(QStringLiteral("email")).toString().trimmed();
    const QString token = body->value(QStringLiteral("token")).toString().trimmed();
    const QString password = body->value(QStringLiteral("password")).toString();
    // Tested before the code is looked at, so a password that is too short does not use up one of
    // the tries.
    if (password.size() < kMinPasswordLength) {
        refuse(QStringLiteral("Le mot de passe doit contenir au moins 6 caractères."));
        return;
    }

    Server::Impl& server = exchange.server;
    bool failed = false;
    const std::optional<qint64> account = accountOfEmail(server, email, &failed);
    if (failed) {
        exchange.fail(500, kServerError);
        return;
    }
    if (!account) {
        refuse(kInvalidCode);
        return;
    }
    const SqlResult pending = server.db.run(
        QStringLiteral("SELECT code_hash, expires_at, attempts FROM password_resets WHERE id_admin = ?"),
        {*account});
    if (!pending.ok) {
        exchange.fail(500, kServerError);
        return;
    }
    const QVariantMap* reset = pending.first();
    // No row means that no code was asked for, or that it was already used or was deleted after
    // expiry or too many wrong tries.
    if (!reset) {
        refuse(kInvalidCode);
        return;
    }
    // Tested before the code is compared, so even the right code fails once its time is reached:
    // with expires_at 1900 it works at 1899 and not at 1900. The row is then removed.
    const bool expired =
        QDateTime::currentSecsSinceEpoch() >= reset->value(QStringLiteral("expires_at")).toLongLong();
    if (expired) {
        server.db.run(QStringLiteral("DELETE FROM password_resets WHERE id_admin = ?"), {*account});
        refuse(kInvalidCode);
        return;
    }
    // An empty token is a wrong try too, but the || spares it the hash check.
    if (token.isEmpty() ||
        !verifyPassword(reset->value(QStringLiteral("code_hash")).toString().toUtf8(), token)) {
        // The stored count excludes this try. With 3 stored, a wrong code writes 4; with 4 stored,
        // it makes 5, which reaches kMaxResetAttempts, and the row is deleted. From then on the
        // right code fails too, until a new one is requested.
        const int attempts = reset->value(QStringLiteral("attempts")).toInt() + 1;
        if (attempts >= kMaxResetAttempts)
            server.db.run(QStringLiteral("DELETE FROM password_resets WHERE id_admin = ?"), {*account});
        else
            server.db.run(QStringLiteral("UPDATE password_resets SET attempts = ? WHERE id_admin = ?"),
                          {attempts, *account});
        refuse(kInvalidCode);
        return;
    }

    const std::optional<QByteArray> hash = hashPassword(server.options, password);
    // The transaction runs only if hashing gave a value, which it dereferences. The new password
    // and the removal of the code belong together: if the removal failed alone, the same code
    // could be used again.
    const bool changed = hash && server.db.transaction([&] {
        return server.db
                   .run(QStringLiteral("UPDATE accounts SET password_hash = ? WHERE id_admin = ?"),
                        {QString::fromLatin1(*hash), *account})
                   .ok &&
               server.db.run(QStringLiteral("DELETE FROM password_resets WHERE id_admin = ?"), {*account}).ok;
    });
    if (!changed) {
        exchange.fail(500, kServerError);
        return;
    }
    exchange.reply(200,
                   JsonReply()
                       .add(QStringLiteral("success"), true)
                       .add(QStringLiteral("message"),
                            QStringLiteral("Votre mot de passe a été réinitialisé. Vous pouvez maintenant "
                                           "vous connecter.")));
}

} // namespace

// Creates the tables before the routes that use them. The schema can run on each start, since its
// tables are made only if they do not exist.
void registerSignupRoutes(Server::Impl& server)
{
    server.createTables(kSignupSchema);
    server.router.post(QStringLiteral("creation_compte_dovuduz.php"), creationCompte);
    server.router.post(QStringLiteral("finaliser_inscription.php"), finaliserInscription);
    server.router.post(QStringLiteral("recuperation_mot_de_passe/request_password_reset.php"),
                       requestPasswordReset);
    server.router.post(QStringLiteral("recuperation_mot_de_passe/reset_password.php"), resetPassword);
}

// The id comes from accounts by login. A login that has no account selects no row, which counts as
// success, so run before the accounts exist this returns true and adds nothing.
bool seedDemoSignupEmails(Server::Impl& server)
{
    for (const DemoEmail& demo : kDemoEmails) {
        // An address already given (a data folder reused across runs) stays as it is.
        if (!server.db
                 .run(QStringLiteral("INSERT OR IGNORE INTO account_emails (id_admin, email) "
                                     "SELECT id_admin, ? FROM accounts WHERE login = ?"),
                      {QString::fromUtf8(demo.email), QString::fromUtf8(demo.login)})
                 .ok)
            return false;
    }
    return true;
}

// Finds codes only if options.record was set when they were issued. The address is trimmed and put
// in lower case to match the key used by requestPasswordReset.
std::optional<QString> Server::lastResetCode(const QString& email) const
{
    std::lock_guard lock(d->recordMutex);
    const auto found = d->issuedResetCodes.constFind(email.trimmed().toLower());
    if (found == d->issuedResetCodes.constEnd())
        return std::nullopt;
    // The text is copied into the result before the lock is released, so the caller holds nothing
    // that points into the shared map.
    return *found;
}

} // namespace standin

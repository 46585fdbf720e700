#include "ServerImpl.h"

namespace standin {

namespace {

const QString kAccountsSchema = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS accounts (
    id_admin INTEGER PRIMARY KEY,
    login TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    nom_eglise TEXT NOT NULL,
    typeAdmin TEXT NOT NULL
);
)");

struct DemoAccount {
    const char* login;
    const char* password;
    const char* typeAdmin;
    const char* nomEglise;
};

// One account per administrator type, so that every side of the program can be tried.
const DemoAccount kDemoAccounts[] = {
    {"ulmaro", "ulmaro2024", "ULMARO", "Église Locale de Bethel"},
    {"yulmaro", "yulmaro2024", "YULMARO", "Église Locale de Bethel"},
    {"bn", "bn2024", "BN-ULMARO", "Bureau National Ulmaro"},
    {"bnyulmaro", "bnyulmaro2024", "BN-YULMARO", "Bureau National Yulmaro"},
};

const QString kBadCredentials = QStringLiteral("Identifiant ou mot de passe incorrect.");

std::optional<bool> accountExists(Server::Impl& server, const QString& login)
{
    const SqlResult found = server.db.run(QStringLiteral("SELECT 1 FROM accounts WHERE login = ?"), {login});
    if (!found.ok)
        return std::nullopt;
    return !found.rows.isEmpty();
}

void connexion(Exchange& exchange)
{
    if (!exchange.requireFormBody() ||
        !exchange.requireFields({QStringLiteral("login"), QStringLiteral("password")}))
        return;
    const QString login = exchange.request.field(QStringLiteral("login"));
    const QString password = exchange.request.field(QStringLiteral("password"));
    // The backend answers an empty field as a refused login, not as a malformed request.
    if (isBlank(login) || isBlank(password)) {
        exchange.reply(
            200, JsonReply::failure(QStringLiteral("Veuillez saisir l'identifiant et le mot de passe.")));
        return;
    }

    const SqlResult found = exchange.server.db.run(
        QStringLiteral("SELECT id_admin, password_hash, nom_eglise, typeAdmin FROM accounts WHERE login = ?"),
        {login});
    if (!found.ok) {
        exchange.fail(500, QStringLiteral("Erreur interne du serveur."));
        return;
    }
    const QVariantMap* account = found.first();
    // An unknown login costs the same hashing as a wrong password, so that the time of the answer
    // does not tell which logins exist.
    const QByteArray hash = account ? account->value(QStringLiteral("password_hash")).toString().toUtf8()
                                    : exchange.server.unknownLoginHash;
    if (!verifyPassword(hash, password) || !account) {
        exchange.reply(200, JsonReply::failure(kBadCredentials));
        return;
    }
    exchange.reply(
        200, JsonReply()
                 .add(QStringLiteral("success"), true)
                 .add(QStringLiteral("message"), QStringLiteral("Connexion réussie"))
                 .add(QStringLiteral("nom_eglise"), account->value(QStringLiteral("nom_eglise")).toString())
                 .add(QStringLiteral("typeAdmin"), account->value(QStringLiteral("typeAdmin")).toString())
                 .add(QStringLiteral("id_admin"), account->value(QStringLiteral("id_admin")).toLongLong()));
}

} // namespace

void registerAccountRoutes(Server::Impl& server)
{
    server.createTables(kAccountsSchema);
    server.router.post(QStringLiteral("connexion.php"), connexion);
}

bool createAccount(Server::Impl& server, const QString& login, const QString& password,
                   const QString& nomEglise, const QString& typeAdmin)
{
    // Checked before hashing, which is the slow part; the UNIQUE constraint still settles a race.
    if (login.isEmpty() || accountExists(server, login).value_or(true))
        return false;
    const std::optional<QByteArray> hash = hashPassword(server.options, password);
    if (!hash)
        return false;
    return server.db
        .run(QStringLiteral(
                 "INSERT INTO accounts (login, password_hash, nom_eglise, typeAdmin) VALUES (?, ?, ?, ?)"),
             {login, QString::fromLatin1(*hash), nomEglise, typeAdmin})
        .ok;
}

bool seedDemoAccounts(Server::Impl& server)
{
    // A data folder reused across runs already holds them; they are left as they are.
    for (const DemoAccount& demo : kDemoAccounts) {
        const QString login = QString::fromUtf8(demo.login);
        const std::optional<bool> exists = accountExists(server, login);
        if (!exists)
            return false;
        if (!*exists && !createAccount(server, login, QString::fromUtf8(demo.password),
                                       QString::fromUtf8(demo.nomEglise), QString::fromUtf8(demo.typeAdmin)))
            return false;
    }
    return true;
}

} // namespace standin

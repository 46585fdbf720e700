#include "ServerImpl.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

namespace {

void printError(const QString& message)
{
    std::fprintf(stderr, "taviro-standin : %s\n", message.toLocal8Bit().constData());
}

// Each connection takes a descriptor: the soft limit of open files (often 1,024) is raised as far as
// the hard one allows, so that many clients at once do not run the server out of them.
void raiseOpenFileLimit()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == files.rlim_max)
        return;
    rlim_t wanted = files.rlim_max;
    // Linux takes no limit past fs.nr_open, and no unlimited one.
    if (QFile nrOpen(QStringLiteral("/proc/sys/fs/nr_open")); nrOpen.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const qulonglong most = nrOpen.readAll().trimmed().toULongLong(&ok);
        if (ok && (wanted == RLIM_INFINITY || most < wanted))
            wanted = rlim_t(most);
    }
    if (wanted > files.rlim_cur) {
        files.rlim_cur = wanted;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Blocked before any thread exists, so that every thread inherits the mask and only sigwait()
    // below takes them: stopping the server is not something a signal handler may do.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A list reply is megabytes, built on whichever of the server's threads took the request. With an
    // arena per thread, each thread keeps its last few megabytes for good and starts on cold pages;
    // one arena shared by all reuses the same warm memory (requests wait on the one database anyway).
    mallopt(M_ARENA_MAX, 1);
    raiseOpenFileLimit();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("taviro-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serveur local qui tient lieu du service distant de TAVIRO (tout ce qui est sous /taviro/)."));
    parser.addHelpOption();
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Crée les comptes de démonstration (un par type d'administrateur)."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port d'écoute (8080 par défaut, 0 : un port libre)."),
                                  QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption host(
        QStringLiteral("host"),
        QStringLiteral("Adresse d'écoute, de bouclage uniquement (127.0.0.1 par défaut)."),
        QStringLiteral("H"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Dossier des données : base taviro.sqlite et dossier media/ "
                                                 "(par défaut ./standin-data, relatif au dossier courant)."),
                                  QStringLiteral("DIR"), QStringLiteral("standin-data"));
    const QCommandLineOption accessToken(QStringLiteral("access-token"),
                                         QStringLiteral("Jeton que l'accès des membres doit présenter."),
                                         QStringLiteral("T"));
    const QCommandLineOption log(
        QStringLiteral("log"),
        QStringLiteral("Une ligne par requête : méthode, chemin, statut (jamais le contenu)."));
    parser.addOptions({demo, port, host, data, accessToken, log});
    parser.process(app);

    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("argument inattendu « %1 ».").arg(parser.positionalArguments().first()));
        return 2;
    }
    bool portOk = false;
    const int portNumber = parser.value(port).toInt(&portOk);
    if (!portOk || portNumber < 0 || portNumber > 65535) {
        printError(QStringLiteral("port invalide « %1 ».").arg(parser.value(port)));
        return 2;
    }
    // Refused before the store is opened or seeded: nothing happens for a host we will not serve.
    if (!standin::isLoopbackHost(parser.value(host))) {
        printError(
            QStringLiteral("l'hôte « %1 » est refusé : le serveur local n'écoute que sur une adresse de "
                           "bouclage (127.0.0.1, ::1 ou localhost).")
                .arg(parser.value(host)));
        return 2;
    }
    const QDir dataDir(parser.value(data));
    if (!QDir().mkpath(dataDir.filePath(QStringLiteral("media")))) {
        printError(QStringLiteral("impossible de créer le dossier %1.").arg(dataDir.absolutePath()));
        return 1;
    }

    standin::Options options;
    options.host = parser.value(host);
    options.port = portNumber;
    options.databasePath = dataDir.absoluteFilePath(QStringLiteral("taviro.sqlite"));
    options.mediaDir = dataDir.absoluteFilePath(QStringLiteral("media"));
    options.demo = parser.isSet(demo);
    options.accessToken = parser.value(accessToken);
    options.log = parser.isSet(log);
    // Recording serves tests; a long session would keep every upload in memory for nothing.
    options.record = false;

    standin::Server server(options);
    if (!server.start()) {
        printError(server.errorString());
        return 1;
    }
    std::printf("TAVIRO stand-in: %s\n", server.rootUrl().toUtf8().constData());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}

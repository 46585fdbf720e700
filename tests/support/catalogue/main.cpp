// The screen catalogue: a picture of every page of the program, taken the same way each time, so
// that two catalogues show whether a change altered what a person sees.
//
//   taviro_catalogue FOLDER [GROUP...]            writes the catalogue (groups: login ulmaro yulmaro
//                                                 bn bnyulmaro; none: all)
//   taviro_catalogue --compare A B [DIFF_FOLDER]  compares two catalogues; 0 when identical
//   taviro_catalogue --whole [WxH...] [GROUP...]  takes no picture, and fails naming each page, form,
//                                                 dialog or failure view where a control is cut or
//                                                 covered at one of the sizes (none: 800x600), or a
//                                                 button has no name a screen reader can say

#include "SeededDemo.h"
#include "accounts/LoginDecorations.h"
#include "app/MyApp.h"
#include "catalogue/Capture.h"
#include "catalogue/Compare.h"
#include "catalogue/FixedClock.h"
#include "catalogue/FixedRandom.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QTextStream>

#include <ctime>

namespace {

// The day every catalogue is taken on, in the morning.
const QDateTime kCatalogueDay(QDate(2025, 5, 14), QTime(10, 0), Qt::UTC);

int usage()
{
    QTextStream(stderr) << "usage: taviro_catalogue FOLDER [login|ulmaro|yulmaro|bn|bnyulmaro ...]\n"
                           "       taviro_catalogue --compare FOLDER_A FOLDER_B [DIFF_FOLDER]\n"
                           "       taviro_catalogue --whole [WIDTHxHEIGHT ...] [GROUP ...]\n";
    return 2;
}

// A group the catalogue does not know would go through no page and pass: each must be one it knows.
bool knowsGroups(const QStringList& groups)
{
    const QStringList known = catalogue::groupNames();
    for (const QString& group : groups)
        if (!known.contains(group)) {
            QTextStream(stderr) << "taviro_catalogue: no group " << group
                                << "; the groups are: " << known.join(QLatin1Char(' ')) << '\n';
            return false;
        }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty() || args.first().startsWith(QLatin1String("-h")) ||
        args.first() == QLatin1String("--help"))
        return usage();

    if (args.first() == QLatin1String("--compare")) {
        if (args.size() < 3 || args.size() > 4)
            return usage();
        QCoreApplication application(argc, argv);
        return catalogue::compareCatalogues(args.at(1), args.at(2), args.value(3));
    }

    // The same day, the same hour and the same screen whatever the machine, and the same order for
    // whatever a page lists from a hash.
    QHashSeed::setDeterministicGlobalSeed();
    qputenv("TZ", "UTC");
    tzset();
    catalogue::fixWallClock(kCatalogueDay.toSecsSinceEpoch());
    catalogue::fixRandomBytes();
    // Each walk seeds its demo afresh once the random bytes restart, never a copy of an earlier one:
    // what its pages draw from them later is then the same whichever groups and sizes a run takes.
    standin::reuseSeededDemo(false);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::MyApp::prepare(application);
    // A text cursor that blinks would be caught on or off by chance.
    QApplication::setCursorFlashTime(0);
    // Nor may the login's drifting dots and light sweeps.
    accounts::holdLoginMotionStill(true);
    if (args.first() != QLatin1String("--whole"))
        return knowsGroups(args.mid(1)) ? catalogue::writeCatalogue(args.first(), args.mid(1)) : 2;
    QList<QSize> sizes;
    QStringList groups;
    static const QRegularExpression sizeArgument(QStringLiteral("^(\\d+)x(\\d+)$"));
    for (const QString& arg : args.mid(1)) {
        const QRegularExpressionMatch size = sizeArgument.match(arg);
        if (size.hasMatch())
            sizes.append(QSize(size.captured(1).toInt(), size.captured(2).toInt()));
        else
            groups.append(arg);
    }
    if (!knowsGroups(groups))
        return 2;
    if (sizes.isEmpty())
        sizes.append(QSize(800, 600));
    return catalogue::checkWholePages(sizes, groups);
}

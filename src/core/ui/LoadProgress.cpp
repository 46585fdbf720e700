/*
 * Writes how much of a long load has arrived on a line inside the loading view. The line is made
 * on the first report of a megabyte or more, then found again by its object name and reused.
 */
#include "core/ui/LoadProgress.h"

#include "core/ui/Controls.h"
#include "core/ui/LoadView.h"
#include "core/ui/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLocale>

namespace core::ui {

namespace {

const QString kProgressLineName = QStringLiteral("loadingProgress");

// A short load is over before anyone reads a line about it.
constexpr qint64 kProgressShownFrom = 1024 * 1024;

// The French locale is fixed, whatever the system's: 1572864 bytes give "1,5".
QString megabytesText(qint64 bytes)
{
    return QLocale(QLocale::French, QLocale::France).toString(double(bytes) / (1024 * 1024), 'f', 1);
}

QLabel* progressLine(LoadView* view)
{
    QWidget* loading = view->loadingView();
    if (auto* line = loading->findChild<QLabel*>(kProgressLineName))
        return line;
    QLabel* line = plainLabel(QString(), loading);
    line->setObjectName(kProgressLineName);
    line->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(cssColour(theme::kGrey700)));
    line->hide();
    if (auto* box = qobject_cast<QBoxLayout*>(loading->layout())) {
        // Under the ring and its words, above the stretch that centres them.
        int at = box->count();
        // The stretch, ring, gap, words and stretch of a loading view count 5 items, so the line
        // goes in at 4. A ring alone has no spacer last, and the line is appended.
        if (at > 0 && box->itemAt(at - 1)->spacerItem())
            --at;
        box->insertWidget(at, line, 0, Qt::AlignHCenter);
    }
    // The next load starts without the last one's figure.
    QObject::connect(view, &QStackedWidget::currentChanged, line, [view, line] {
        if (view->currentWidget() != view->loadingView())
            line->hide();
    });
    return line;
}

} // namespace

QString receivedText(qint64 received, qint64 total)
{
    QString text = megabytesText(received) + QStringLiteral(" Mo reçus");
    // A total that is unknown (0 or less) or smaller than what arrived gives no share. The
    // division rounds down, so 100 shows only once everything is received.
    if (total > 0 && received <= total)
        text +=
            QStringLiteral(" sur %1 Mo (%2\u00A0%)").arg(megabytesText(total)).arg(received * 100 / total);
    return text;
}

void showLoadProgress(LoadView* view, qint64 received, qint64 total)
{
    if (!view || received < kProgressShownFrom)
        return;
    QLabel* line = progressLine(view);
    line->setText(receivedText(received, total));
    line->show();
}

} // namespace core::ui

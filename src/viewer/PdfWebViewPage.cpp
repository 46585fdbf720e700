/*
 * Turns a document's URL into an address for the default browser and shows how that went. The
 * constructor stacks three layers in one body (explanation, spinner, error), draws the busy state
 * and queues the first launch on the event loop. The launch clears m_busy and, on failure, fills
 * m_errorText; the reload action and both panel buttons go through retry(), which sets the busy
 * state again and queues another launch. The layers depend on these two fields alone, through
 * refresh(), so each change to them has to be followed by that call.
 */
#include "viewer/PdfWebViewPage.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Encoding.h"
#include "core/format/PlainText.h"
#include "core/platform/UrlLauncher.h"
#include "core/session/AppSettings.h"
#include "core/ui/AppBar.h"
#include "core/ui/Controls.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace viewer {

namespace theme = core::theme;

namespace {

QPushButton* panelButton(const QString& iconName, const QString& label, QWidget* parent)
{
    core::ui::IconTextLook look;
    look.background = theme::kPurple600;
    // With this radius the minimum height below comes to 40; both follow from the one number, so
    // change it here.
    look.radius = 20;
    look.padding = QStringLiteral("10px 24px");
    // A radius over half the height squares the corners: the button is never lower than the round.
    look.minimumHeight = 2 * look.radius;
    QPushButton* button = core::ui::iconTextButton(label, iconName, look, parent);
    button->setFont(theme::font(theme::kRoboto, 14, QFont::Medium));
    return button;
}

// Builds one centred layer: the equal stretches above and below keep icon, text and button in the
// middle at any height. The label and the button are made by the caller and reparented here, so
// the panel owns them and deletes them with itself.
QWidget* panel(const QString& iconName, const QColor& iconColour, QLabel* text, QPushButton* button,
               QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addStretch(1);
    auto* icon = new QLabel(widget);
    icon->setPixmap(theme::iconPixmap(iconName, 60, iconColour, widget->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(10);
    text->setParent(widget);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(theme::font(theme::kRoboto, 16));
    column->addWidget(text);
    column->addSpacing(20);
    button->setParent(widget);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return widget;
}

} // namespace

QUrl PdfWebViewPage::viewerAddress(const QString& documentUrl, const QString& viewerHost)
{
    // A host made only of blanks counts as none. TolerantMode lets QUrl repair small slips in the
    // document's address, such as a raw blank.
    if (viewerHost.trimmed().isEmpty())
        return QUrl(documentUrl, QUrl::TolerantMode);
    // The document's address is encoded as one component so that its own "?" and "&" stay inside
    // the url value instead of starting new parameters of the viewer.
    const QByteArray address = QByteArrayLiteral("https://") + viewerHost.trimmed().toUtf8() +
                               QByteArrayLiteral("/gview?embedded=true&url=") +
                               core::uriComponentEncode(documentUrl);
    // StrictMode gives an invalid QUrl for a malformed host, which the launch then rejects through
    // isValid().
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

PdfWebViewPage::PdfWebViewPage(const QString& url, const QString& title, QWidget* parent)
    : QWidget(parent), m_url(url)
{
    setObjectName(QStringLiteral("PdfWebViewPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // In ObjectMode the coordinates are fractions of the painted area, so 0,0 to 1,1 runs from
    // corner to corner whatever the bar's width.
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, core::theme::kPurpleDark);
    gradient.setColorAt(1, theme::kPurple600);
    auto* bar = new core::ui::AppBar(title, gradient, true, this);
    column->addWidget(bar);
    connect(bar->addAction(QStringLiteral("refresh"), QStringLiteral("Recharger"),
                           QStringLiteral("reloadButton")),
            &QToolButton::clicked, this, &PdfWebViewPage::retry);

    auto* body = new QWidget(this);
    auto* layers = new QStackedLayout(body);
    // StackAll leaves visibility to refresh(); the default mode would show just the layout's
    // current widget and hide the others itself.
    layers->setStackingMode(QStackedLayout::StackAll);

    auto* infoText = core::ui::plainLabel(
        QStringLiteral("Le document devrait s'ouvrir dans votre navigateur par défaut ou votre "
                       "visionneuse PDF. Si ce n'est pas le cas, cliquez sur \"Réessayer\"."));
    infoText->setObjectName(QStringLiteral("infoText"));
    infoText->setStyleSheet(core::ui::textColourStyle(theme::kSecondaryText));
    auto* openAgain =
        panelButton(QStringLiteral("open_in_new"), QStringLiteral("Réessayer d'ouvrir le document"), body);
    openAgain->setObjectName(QStringLiteral("openAgainButton"));
    connect(openAgain, &QPushButton::clicked, this, &PdfWebViewPage::retry);
    m_info = panel(QStringLiteral("description"), theme::kPurple600, infoText, openAgain, body);

    auto* spinnerBox = new QWidget(body);
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->setAlignment(Qt::AlignCenter);
    spinnerLayout->addWidget(new core::ui::CircularProgress(theme::kPurple600, 4, 36, spinnerBox));
    m_spinner = spinnerBox;

    m_errorLabel = core::ui::plainLabel(QString());
    m_errorLabel->setObjectName(QStringLiteral("errorText"));
    m_errorLabel->setStyleSheet(theme::sheet(QStringLiteral("color: $red400;")));
    auto* retryButton = panelButton(QStringLiteral("refresh"), QStringLiteral("Réessayer"), body);
    retryButton->setObjectName(QStringLiteral("retryButton"));
    connect(retryButton, &QPushButton::clicked, this, &PdfWebViewPage::retry);
    m_errorPanel = panel(QStringLiteral("error_outline"), theme::kRed400, m_errorLabel, retryButton, body);

    layers->addWidget(m_info);
    layers->addWidget(m_spinner);
    layers->addWidget(m_errorPanel);
    column->addWidget(body, 1);

    // m_busy starts true and m_errorText empty, so this first call leaves the spinner as the one
    // visible layer.
    refresh();
    // Opened once the page is on screen, so that the busy state shows first.
    QTimer::singleShot(0, this, &PdfWebViewPage::_launchPdfOnDovuduz);
}

// Runs from the event loop, queued by the constructor or retry(). The viewer host is read again on
// each run, so a changed setting takes effect at the next try.
void PdfWebViewPage::_launchPdfOnDovuduz()
{
    const QUrl address = viewerAddress(m_url, core::AppSettings::viewerHost());
    const QString shown = QString::fromUtf8(address.toEncoded());
    core::UrlLauncher* launcher = core::app().urlLauncher;
    // Without a viewer host the document's own address goes to the browser: only a web address may.
    const bool web = address.isValid() && (address.scheme() == QLatin1String("https") ||
                                           address.scheme() == QLatin1String("http"));
    if (!launcher || !web || !launcher->canLaunch(address)) {
        // An address that encodes to nothing would leave the message without a subject, so the
        // page's original text stands in for it.
        const QString failure = QStringLiteral("Impossible de lancer ") + (shown.isEmpty() ? m_url : shown);
        core::diag(QStringLiteral("Erreur lors du lancement de l'URL sur desktop: ") + failure);
        m_busy = false;
        m_errorText = core::format::joined(
            {QStringLiteral("Erreur lors de l'ouverture du document: "), failure,
             QStringLiteral(". Assurez-vous d'avoir une application pour ouvrir les liens web.")});
        refresh();
        return;
    }
    launcher->launch(address);
    m_busy = false;
    refresh();
}

void PdfWebViewPage::retry()
{
    // The timer fires only after control is back in the event loop, so the busy state set below is
    // in place before the launch runs.
    QTimer::singleShot(0, this, &PdfWebViewPage::_launchPdfOnDovuduz);
    m_busy = true;
    m_errorText.clear();
    refresh();
}

// Busy shows the spinner, idle without an error the explanation, idle with an error the error
// panel. The spinner and the error never show together because retry() empties m_errorText when it
// sets m_busy.
void PdfWebViewPage::refresh()
{
    m_info->setVisible(!m_busy && m_errorText.isEmpty());
    m_spinner->setVisible(m_busy);
    m_errorLabel->setText(m_errorText);
    m_errorPanel->setVisible(!m_errorText.isEmpty());
}

} // namespace viewer

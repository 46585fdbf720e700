/*
 * Shows the sign-in screen, sends the login request and hands the window to the shell that matches
 * the administrator type. The constructor builds the widgets, starts the entrance animation and
 * lays everything out; later resizes rebuild the layout only when the page crosses the width
 * threshold. The error text, the busy flag and the offline flag are the state the form displays,
 * and refresh() carries them to the card. A login runs from _seConnecter() through the session
 * store to navigation, which happens only once all three session values are written. The page
 * itself paints the moving backdrop and the card's shadow behind a see-through scroll area.
 */
#include "accounts/ConnexionPage.h"

#include "accounts/AccountsApi.h"
#include "accounts/ForgotPasswordPage.h"
#include "accounts/InscriptionPage.h"
#include "accounts/LoginForm.h"
#include "accounts/LoginMotion.h"
#include "accounts/OfflineBanner.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/session/AppSettings.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/Controls.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>

namespace accounts {

namespace theme = core::theme;
using core::theme::kMontserrat;

namespace {

// The comparison is strict: a page 900 wide is still narrow, one of 901 is wide.
constexpr int kWideThreshold = 900;

// Shown when a login answer holds a value of the wrong type, and for failures that have no more
// precise text.
const QString kFailedConnection = QStringLiteral("Connexion échouée. Vérifiez votre Internet.");

using core::ui::plainLabel;

} // namespace

// The order matters: the form needs the backdrop of m_motion, the layout reads the state of the
// animation, and the two checks come before the final refresh() so that the card's first full
// state includes what they found.
ConnexionPage::ConnexionPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnexionPage"));
    // It takes the keys itself while its fields come in: a screen reader names it.
    setAccessibleName(QStringLiteral("Connexion"));
    // Qt does not clear the area before paintEvent(), so whatever paintEvent() skips must be
    // covered by a child; the part it skips is the inside of the card.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("loginScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's size, which gives the layout's stretches room to centre
    // it, and scrolls only when its minimum size no longer fits.
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(core::ui::transparentScrollAreaStyle());
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("loginContent"));
    m_content->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);

    // One frame clock drives the background, the particles and both sweeps.
    m_motion = new LoginMotion(this, [this] { return hiddenUnderCard(); });
    m_welcome = _buildWelcomeSection();
    m_form = _buildLoginForm();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    // Entrance: the content fades in and slides up into place.
    m_fade = new QGraphicsOpacityEffect(m_content);
    m_fade->setOpacity(0);
    m_content->setGraphicsEffect(m_fade);
    // Carries plain linear progress from 0 to 1; setEntrance() applies a separate curve to the
    // fade and to the slide.
    m_cardAnimationController = new QVariantAnimation(this);
    m_cardAnimationController->setStartValue(0.0);
    m_cardAnimationController->setEndValue(1.0);
    m_cardAnimationController->setDuration(900);
    connect(m_cardAnimationController, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setEntrance(v.toReal()); });
    connect(m_cardAnimationController, &QVariantAnimation::finished, this, [this] {
        setEntrance(1.0);
        // The effect renders the whole content off screen: drop it once the entrance is over.
        m_content->setGraphicsEffect(nullptr);
        // Removing the effect deleted it. setEntrance() and hiddenUnderCard() both test this
        // pointer, so it must not outlive the effect.
        m_fade = nullptr;
    });
    m_cardAnimationController->start();

    connect(m_motion, &LoginMotion::highlightMoved, this, [this](qreal v) {
        m_title->setPhase(v);
        m_card->setHighlightPhase(v);
    });

    _checkInitialConnectivity();
    _checkSettings();
    // Without a monitor the offline flag keeps its initial value and no banner appears.
    if (auto* monitor = core::app().connectivity)
        connect(monitor, &core::ConnectivityMonitor::changed, this, &ConnexionPage::_updateConnectionStatus);

    // Forced, because the first layout has to exist whatever width the page has before it is
    // shown.
    applyResponsiveLayout(true);
    refresh();
}

ConnexionPage::~ConnexionPage()
{
    _hideOfflineMessage();
}

// Creates the widgets only. Their final fonts, sizes and positions come from
// applyResponsiveLayout(), which also replaces the title's starting font.
QWidget* ConnexionPage::_buildWelcomeSection()
{
    auto* section = new QWidget(m_content);
    section->setObjectName(QStringLiteral("welcomeSection"));
    m_logo = new QLabel(section);
    m_logo->setObjectName(QStringLiteral("loginLogo"));
    m_bienvenue = plainLabel(QStringLiteral("Bienvenue sur"), section);
    m_bienvenue->setStyleSheet(QStringLiteral("color: white;"));
    m_title = new SweepTitle(QStringLiteral("TAVIRO."), theme::font(core::theme::kPressStart, 38), section);
    m_title->setObjectName(QStringLiteral("productTitle"));
    m_tagline =
        plainLabel(QStringLiteral("Gérez efficacement les activités de l'Église. Unifiez votre communauté "
                                  "avec des outils intuitifs et puissants."),
                   section);
    m_tagline->setObjectName(QStringLiteral("tagline"));
    m_tagline->setWordWrap(true);
    m_tagline->setStyleSheet(theme::sheet(QStringLiteral("color: rgba($white, 230);")));
    return section;
}

// The card only emits requests: the login is handled by this page, while the other two push a new
// page and do nothing when no navigator is found.
QWidget* ConnexionPage::_buildLoginForm()
{
    m_card = new LoginForm(m_motion->backdrop(), this, m_content);
    connect(m_card, &LoginForm::loginRequested, this, &ConnexionPage::_seConnecter);
    connect(m_card, &LoginForm::forgotRequested, this, [this] {
        if (auto* nav = core::ui::Navigator::of(this))
            nav->push(new ForgotPasswordPage);
    });
    connect(m_card, &LoginForm::signupRequested, this, [this] {
        if (auto* nav = core::ui::Navigator::of(this))
            nav->push(new InscriptionPage);
    });
    return m_card;
}

// Switches between two columns and one. Going from 1000 to 1100 pixels stays wide and returns
// early; going from 1000 to 800 rebuilds both layouts. The widgets are reused, so typed text
// survives the switch.
void ConnexionPage::applyResponsiveLayout(bool force)
{
    const bool wide = width() > kWideThreshold;
    if (!force && m_layoutBuilt && wide == m_wide) {
        // The narrow tagline takes 80% of the page: 400 pixels at a width of 500, and never less
        // than 100.
        if (!wide)
            m_tagline->setFixedWidth(qMax(100, int(width() * 0.8)));
        return;
    }
    m_wide = wide;
    m_layoutBuilt = true;

    // Welcome section: wide values, then narrow ones.
    const int logoSide = wide ? 120 : 80;
    // The image is scaled to physical pixels and the label shrinks it back to logical ones: at a
    // ratio of 2, the wide logo is 240 pixels drawn in a 120 label, which keeps it sharp.
    m_logo->setPixmap(QPixmap(QStringLiteral(":/assets/logo_ulmaro.png"))
                          .scaled(QSize(logoSide, logoSide) * devicePixelRatioF(), Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation));
    m_logo->setFixedSize(logoSide, logoSide);
    m_logo->setScaledContents(true);
    m_bienvenue->setFont(theme::font(kMontserrat, wide ? 32 : 24, QFont::Medium));
    m_title->setTitleFont(theme::font(core::theme::kPressStart, wide ? 38 : 28));
    QFont taglineFont = theme::font(kMontserrat, wide ? 20 : 16);
    m_tagline->setFont(taglineFont);
    m_tagline->setText(m_tagline->text()); // keeps the line height below in effect
    m_tagline->setStyleSheet(theme::sheet(QStringLiteral("color: rgba($white, 230); line-height: 150%;")));
    if (wide)
        m_tagline->setFixedWidth(450);
    else
        m_tagline->setFixedWidth(qMax(100, int(width() * 0.8)));
    const Qt::Alignment textAlign = wide ? Qt::AlignLeft : Qt::AlignHCenter;
    m_bienvenue->setAlignment(textAlign);
    m_title->setAlignment(wide ? Qt::AlignLeft : Qt::AlignHCenter);
    m_tagline->setAlignment(textAlign);

    // A widget accepts one layout at a time, so the old one goes first. Deleting a layout leaves
    // its widgets alive as children of the section.
    delete m_welcome->layout();
    auto* welcome = new QVBoxLayout(m_welcome);
    welcome->setContentsMargins(0, 0, 0, 0);
    welcome->setSpacing(0);
    const Qt::Alignment itemAlign = wide ? Qt::AlignLeft : Qt::AlignHCenter;
    if (!wide)
        welcome->addSpacing(30);
    welcome->addWidget(m_logo, 0, itemAlign);
    welcome->addSpacing(wide ? 40 : 25);
    welcome->addWidget(m_bienvenue, 0, itemAlign);
    // Added without an alignment, so the title gets the full width and places its text by its own
    // alignment.
    welcome->addWidget(m_title);
    welcome->addSpacing(wide ? 30 : 20);
    welcome->addWidget(m_tagline, 0, itemAlign);
    if (wide)
        welcome->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    else
        welcome->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // The maximum value lifts the 400 cap that an earlier wide layout may have left.
    m_card->setMaximumWidth(wide ? 400 : QWIDGETSIZE_MAX);

    // The nested row is deleted along with its parent layout; the welcome section and the card
    // remain.
    delete m_content->layout();
    auto* centred = new QVBoxLayout(m_content);
    if (wide) {
        const int side = int(width() * 0.10);
        centred->setContentsMargins(side, 40, side, 40);
    } else {
        centred->setContentsMargins(20, 20, 20, 20);
    }
    // This stretch and its twin at the end centre the content vertically, and shrink to nothing
    // when it is taller than the viewport.
    centred->addStretch(1);
    if (wide) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        // Stretch factors of 2 and 1 share the room left. At 1200 wide, the margins take 240 and
        // the gap 80, leaving 880 to split before minimum sizes and the card's cap apply.
        row->addWidget(m_welcome, 2);
        row->addSpacing(80);
        row->addWidget(m_card, 1, Qt::AlignVCenter);
        centred->addLayout(row);
    } else {
        centred->addWidget(m_welcome, 0, Qt::AlignHCenter);
        centred->addSpacing(50);
        centred->addWidget(m_card);
    }
    centred->addStretch(1);
    // The new layout starts with resting margins, so the current progress is applied again;
    // otherwise a resize during the entrance would make the content jump.
    setEntrance(m_cardAnimationController->state() == QAbstractAnimation::Running
                    ? m_cardAnimationController->currentValue().toReal()
                    : 1.0);
}

// Takes linear progress v. Halfway, the opacity is 0.75 and the slide has 0.125 of its distance
// left: with content 800 high, the offset is 20, giving wide margins of 60 above and 20 below.
void ConnexionPage::setEntrance(qreal v)
{
    static const QEasingCurve fadeCurve(QEasingCurve::OutQuad);
    static const QEasingCurve slideCurve(QEasingCurve::OutCubic);
    if (m_fade)
        m_fade->setOpacity(fadeCurve.valueForProgress(v));
    m_slideOffset = int(0.2 * m_content->height() * (1.0 - slideCurve.valueForProgress(v)));
    // The animation starts before the first layout is built, so there may be none yet.
    if (auto* layout = m_content->layout()) {
        QMargins margins = layout->contentsMargins();
        // Must match the top and bottom margins set in applyResponsiveLayout(), or the content
        // would settle in a different place.
        const int base = m_wide ? 40 : 20;
        margins.setTop(base + m_slideOffset);
        margins.setBottom(qMax(0, base - m_slideOffset));
        layout->setContentsMargins(margins);
    }
    // The page draws the card's shadow, so it must repaint as the card moves.
    update();
}

void ConnexionPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyResponsiveLayout(false);
    // A resize that stays wide skips the rebuild, so the 10% side margins are updated here. Top
    // and bottom are kept because they belong to setEntrance().
    if (m_wide && m_content->layout()) {
        QMargins margins = m_content->layout()->contentsMargins();
        margins.setLeft(int(width() * 0.10));
        margins.setRight(int(width() * 0.10));
        m_content->layout()->setContentsMargins(margins);
    }
    m_motion->sync();
}

void ConnexionPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_motion->start();
}

void ConnexionPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden under a pushed page: nothing to animate until it shows again.
    m_motion->stop();
}

// Gives, in page coordinates, the area the page need not paint. Both paintEvent() and m_motion use
// it, so they agree on what is hidden.
QRegion ConnexionPage::hiddenUnderCard() const
{
    // While the content fades in, the dots show through the card.
    if (m_fade || !m_card->isVisible())
        return {};
    // The card covers its inside with the soft gradient and hides the dots there; redrawing them
    // would redraw the card and every field on it for nothing. Its rounded corners and its
    // blended outline let the dots through.
    const QRect card(m_card->mapTo(this, QPoint(0, 0)), m_card->size());
    // A card scrolled partly out of view hides only what lies within the viewport.
    const QRect shown =
        card & QRect(m_scroll->viewport()->mapTo(this, QPoint(0, 0)), m_scroll->viewport()->size());
    return FrostedCard::inside(card, 1) & shown;
}

void ConnexionPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The card paints its inside whole over what is drawn here (the sweep of its button brings
    // this page a repaint there every frame).
    const QRegion shown = event->region() - hiddenUnderCard();
    m_motion->paint(painter, shown);
    const QRect card(m_card->mapTo(this, QPoint(0, 0)), m_card->size());
    // The margins bound the shadow's reach, with more below than above. A shadow extending past
    // them would lose pieces in partial repaints.
    if (shown.intersects(card.adjusted(-80, -80, 80, 100)))
        m_card->paintShadow(painter, card);
}

void ConnexionPage::refresh()
{
    m_card->showState(m_errorText, m_busy, m_offline);
}

// The busy flag goes up before the request leaves, so a second press is ignored until the answer
// arrives.
void ConnexionPage::_seConnecter()
{
    if (m_busy || m_offline)
        return;
    m_busy = true;
    m_errorText.clear();
    refresh();

    api::login(m_card->identifiant().trimmed(), m_card->motDePasse().trimmed(), this,
               [this](const core::Outcome<api::AdminSession>& outcome) {
                   bool dispatched = false;
                   if (outcome) {
                       dispatched = _stockerInfosConnexion(outcome.value());
                       // A failed write has already set its own message, which is kept; a value of
                       // the wrong type leaves the text empty and gets the general one.
                       if (!dispatched && m_errorText.isEmpty())
                           m_errorText = kFailedConnection;
                   } else {
                       static const core::FailureTexts texts{
                           // A refusal told in no words it can read as text says the page's own.
                           .general = QStringLiteral("Erreur de connexion inconnue. Réessayez."),
                           .messageForm = core::MessageForm::TextOnly,
                           .status =
                               [](const core::Problem& p) {
                                   return QStringLiteral("Erreur serveur ") + p.statusText() +
                                          QStringLiteral(". Veuillez réessayer.");
                               },
                           .otherwise = [](const core::Problem&) { return kFailedConnection; },
                           // Nothing went out: the settings name an address the program refuses.
                           .notSent =
                               [](const core::Problem&) {
                                   return core::app().backend ? core::AppSettings::refusedRootText(
                                                                    core::app().backend->root())
                                                              : kFailedConnection;
                               },
                       };
                       m_errorText = texts.text(outcome.problem());
                   }
                   // The form is released before navigating, so it is usable again if no shell is
                   // found. Navigation comes last because it can remove this page from the stack.
                   m_busy = false;
                   refresh();
                   if (dispatched)
                       _navigateToAppropriateAdminScreen();
               });
}

// Returns true only when all three values are stored. On failure the earlier ones stay written: a
// bad administrator type still leaves the church name in the session.
bool ConnexionPage::_stockerInfosConnexion(const api::AdminSession& admin)
{
    // Each value is stored in turn: a later one of the wrong type stops the login.
    core::SessionStore* session = core::app().session;
    // The rows point into admin rather than copying it, and their order is the order of writing.
    const std::pair<QString, const core::Outcome<QString>*> values[] = {
        {core::SessionStore::kNomEglise, &admin.nomEglise},
        {core::SessionStore::kTypeAdmin, &admin.typeAdmin},
        {core::SessionStore::kIdAdmin, &admin.idAdmin},
    };
    for (const auto& [key, value] : values) {
        if (!*value)
            return false;
        if (!session->setValue(key, value->value()))
            return sessionNotWritten();
    }
    return true;
}

bool ConnexionPage::sessionNotWritten()
{
    // A session that is not kept would read back as no administrator type at all.
    m_errorText = core::SessionStore::notWritableText();
    return false;
}

// A refused address takes precedence over an unwritable session. Only the text is set here; the
// constructor's refresh() displays it.
void ConnexionPage::_checkSettings()
{
    // Said at once, before anyone types: a login could not go better.
    if (core::BackendClient* backend = core::app().backend; backend && !backend->rootAccepted())
        m_errorText = core::AppSettings::refusedRootText(backend->root());
    else if (core::app().session && !core::app().session->isWritable())
        m_errorText = core::SessionStore::notWritableText();
}

void ConnexionPage::_navigateToAppropriateAdminScreen()
{
    // The type is read back from the session, so this must follow a successful
    // _stockerInfosConnexion().
    const std::optional<QString> type = core::app().session->value(core::SessionStore::kTypeAdmin);
    auto* nav = core::ui::Navigator::of(this);
    if (!nav)
        return;
    // The login knows no shell: the program maps the administrator type to one.
    const auto& shellFor = core::app().shellForAdminType;
    // A missing type is passed on as an empty string; a missing mapping or a null shell leads to
    // the dialog.
    QWidget* shell = shellFor ? shellFor(type.value_or(QString())) : nullptr;
    // The shell takes the whole stack: a login or sign-up page left beneath it would still watch
    // the network and lay its offline banner over the shell.
    if (shell)
        nav->resetTo(shell);
    else
        _showCustomDialog();
}

void ConnexionPage::_showCustomDialog()
{
    core::ui::AlertSpec alert;
    alert.radius = 15;
    alert.titleIcon = QStringLiteral("error_outline");
    alert.titleIconSize = 28;
    alert.titleIconColor = core::theme::kRed;
    alert.titleGap = 10;
    alert.title = QStringLiteral("Erreur de connexion");
    alert.titleFont = theme::font(kMontserrat, 18, QFont::Bold);
    alert.message = QStringLiteral("Type d'administrateur inconnu. Contactez le support.");
    alert.messageFont = theme::font(kMontserrat, 15);
    core::ui::AlertAction ok;
    ok.label = QStringLiteral("OK");
    ok.font = theme::font(kMontserrat, 14, QFont::Bold);
    ok.color = core::theme::kBlueDeep;
    ok.objectName = QStringLiteral("unknownTypeOk");
    alert.actions = {ok};
    core::ui::showAlert(this, alert);
}

// The signal reports later changes, so the state at opening is read once here.
void ConnexionPage::_checkInitialConnectivity()
{
    if (auto* monitor = core::app().connectivity)
        _updateConnectionStatus(monitor->current());
}

// Offline means the list contains "none"; an empty list counts as online. Reports that do not flip
// the flag are dropped.
void ConnexionPage::_updateConnectionStatus(const QStringList& results)
{
    const bool offline = results.contains(QStringLiteral("none"));
    if (offline == m_offline)
        return;
    m_offline = offline;
    if (offline)
        _showOfflineMessage();
    else
        _hideOfflineMessage();
    refresh();
}

void ConnexionPage::_showOfflineMessage()
{
    if (m_banner)
        return;
    auto* banner = new OfflineBanner(this);
    banner->show();
    banner->raise();
    m_banner = banner;
}

void ConnexionPage::_hideOfflineMessage()
{
    if (m_banner) {
        // Hiding takes effect at once, while deletion waits for the event loop. Clearing the
        // pointer lets the next loss of connection create a new banner.
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
}

} // namespace accounts

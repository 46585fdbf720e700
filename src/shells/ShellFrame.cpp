#include "shells/ShellFrame.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/ui/AlertCard.h"
#include "core/ui/Controls.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/FocusRules.h"
#include "core/ui/LogoutDialog.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "core/ui/WindowLayers.h"
#include "shells/DashboardMenuEntry.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shells {

namespace theme = core::theme;

namespace {

// The pages all stand in one stack, so the stack would ask for the widest and tallest of them all:
// the window's size is the window's, and each page lays itself out in the room it is given.
class PageStack : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;
    QSize minimumSizeHint() const override { return {0, 0}; }
};

constexpr int kAppBarHeight = 56;

QString text(const char16_t* utf16)
{
    return QString::fromUtf16(utf16);
}

// What a menu entry does, unless a dialog stands over it or a form pushed over the shell hides it:
// a screen reader can press what the user cannot see, and the page would change under the form.
std::function<void()> inReach(const QWidget* entry, std::function<void()> act)
{
    return [entry, act = std::move(act)] {
        if (entry->isVisible() && !core::ui::layers::isOutOfReach(entry))
            act();
    };
}

// The menu panel, on its gradient.
class Drawer : public QWidget {
public:
    Drawer(const QColor& top, const QColor& bottom, QWidget* parent)
        : QWidget(parent), m_top(top), m_bottom(bottom)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, m_top);
        gradient.setColorAt(1, m_bottom);
        painter.fillRect(rect(), gradient);
    }

private:
    QColor m_top;
    QColor m_bottom;
};

// The treasury dialog's card, with rounded corners.
class TreasuryCard : public QWidget {
public:
    explicit TreasuryCard(const QColor& colour) : m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }

private:
    QColor m_colour;
};

// A soft shadow falling from one edge over the content: right of the menu, or under the app bar.
class EdgeShadow : public QWidget {
public:
    EdgeShadow(Qt::Orientation direction, QList<QPair<qreal, int>> stops, QWidget* parent)
        : QWidget(parent), m_direction(direction), m_stops(std::move(stops))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(QPointF(0, 0),
                                 m_direction == Qt::Horizontal ? QPointF(width(), 0) : QPointF(0, height()));
        for (const auto& [at, alpha] : m_stops)
            gradient.setColorAt(at, theme::blackAt(alpha));
        painter.fillRect(rect(), gradient);
    }

private:
    Qt::Orientation m_direction;
    QList<QPair<qreal, int>> m_stops;
};

// The logo drawn in white, whatever its own colours.
QPixmap whiteLogo(int side, qreal pixelRatio)
{
    const QImage source =
        QImage(QStringLiteral(":/assets/logo2.png"))
            .scaled(QSize(side, side) * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage tinted = source;
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), Qt::white);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(tinted);
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

} // namespace

ShellFrame::ShellFrame(std::span<const ShellPage> pages, QWidget* parent)
    : ShellFrame(pages, ShellLook(), parent)
{
}

ShellFrame::ShellFrame(std::span<const ShellPage> pages, const ShellLook& look, QWidget* parent)
    : QWidget(parent), m_table(pages), m_look(look)
{
    // Every page is laid out to show whole in a window from this size up.
    setMinimumSize(800, 600);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_drawer = _buildPermanentDrawer();
    row->addWidget(m_drawer);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildContentAppBar());
    m_content = new QStackedWidget(this);
    m_content->setObjectName(QStringLiteral("dashboardContent"));
    // Messages show over the page, never over the menu's entries and its logout.
    core::ui::SnackbarHost::showOver(m_content);
    m_waiting = new QWidget(m_content);
    m_waiting->setObjectName(QStringLiteral("churchLoading"));
    auto* waiting = new QVBoxLayout(m_waiting);
    waiting->addWidget(new core::ui::CircularProgress(theme::kShellAccent, 4, 36, m_waiting), 0,
                       Qt::AlignCenter);
    m_content->addWidget(m_waiting);
    column->addWidget(m_content, 1);
    row->addLayout(column, 1);

    // A box shadow of black at 10 % moved 4 px right and blurred 8 px, as it falls past the menu.
    m_drawerShadow = new EdgeShadow(Qt::Horizontal, {{0.0, 22}, {0.35, 12}, {0.7, 4}, {1.0, 0}}, this);
    m_appBarShadow = new EdgeShadow(Qt::Vertical, {{0.0, 50}, {0.5, 18}, {1.0, 0}}, this);

    if (m_look.buildAtOnce) {
        m_churchLabel->setText(m_look.churchPlaceholder);
        buildPages(core::SessionChurch::loading());
    }
    refresh();
    // The church name is read once the shell is in place; the menu already works meanwhile.
    QTimer::singleShot(0, this, &ShellFrame::_loadEgliseLocale);
}

void ShellFrame::_loadEgliseLocale()
{
    m_church = core::SessionChurch::current();
    if (!m_look.churchReadLine.isEmpty())
        core::diag(m_look.churchReadLine + m_church.sessionText().value_or(QStringLiteral("null")));
    if (m_pages) {
        // Built already: the pages that take the church are told it.
        m_churchLabel->setText(churchHeading());
        // Read now: a session without a church is told so, never kept waiting for one.
        for (int index = 0; index < int(m_table.size()); ++index) {
            if (m_table[index].setChurch && m_table[index].make)
                m_table[index].setChurch(m_pages->widget(index), m_church);
        }
        return;
    }
    m_churchLabel->setText(churchHeading());
    buildPages(m_church);
    refresh();
    if (hasFocus())
        focusShownPage();
}

QString ShellFrame::churchHeading() const
{
    // A session without a church, or with a blank one, keeps the header's own words rather than
    // leave it empty.
    const std::optional<QString>& text = m_church.sessionText();
    if (text && !text->trimmed().isEmpty())
        return *text;
    return m_look.churchPlaceholder;
}

void ShellFrame::buildPages(const core::SessionChurch& church)
{
    m_pages = new PageStack(m_content);
    m_pages->setObjectName(QStringLiteral("pageStack"));
    for (const ShellPage& page : m_table) {
        if (page.make) {
            m_pages->addWidget(page.make(church));
            continue;
        }
        // An index without a page: an empty area that takes no click.
        auto* none = new QWidget;
        none->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pages->addWidget(none);
    }
    m_content->addWidget(m_pages);
    m_content->setCurrentWidget(m_pages);
    m_ready = true;
}

QWidget* ShellFrame::page(int index) const
{
    return m_pages && index >= 0 && index < m_pages->count() ? m_pages->widget(index) : nullptr;
}

QWidget* ShellFrame::currentPage() const
{
    return m_ready ? m_pages->currentWidget() : nullptr;
}

QString ShellFrame::appBarTitle() const
{
    return m_titleText;
}

QString ShellFrame::titleIn(std::span<const ShellPage> pages, int index)
{
    if (index < 0 || index >= int(pages.size()) || !pages[index].make)
        return QStringLiteral("Taviro Dovuduz");
    return text(pages[index].title);
}

void ShellFrame::_onItemTapped(int index)
{
    m_selectedIndex = index;
    refresh();
    // The keys go to the page chosen: Tab goes on through the page, and its refresh key acts at once.
    focusShownPage();
}

void ShellFrame::focusShownPage()
{
    if (QWidget* shown = currentPage()) {
        if (shown->accessibleName().isEmpty())
            shown->setAccessibleName(m_titleText);
        core::ui::focusFirstField(shown, false);
    }
}

void ShellFrame::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The shell given the focus as it opens passes it on to its page, once the page is there: the
    // frame itself is nothing a screen reader could name.
    focusShownPage();
}

void ShellFrame::refresh()
{
    m_titleText = titleIn(m_table, m_selectedIndex);
    showTitle();
    for (DashboardMenuEntry* entry : std::as_const(m_entries))
        entry->setHighlighted(entry->pageIndex() == m_selectedIndex);
    if (m_treasury && m_look.highlightTreasury)
        m_treasury->setHighlighted(m_selectedIndex >= 0 && m_selectedIndex < int(m_table.size()) &&
                                   m_table[m_selectedIndex].place == ShellPage::Treasury);
    // In a low window the menu scrolls: the entry of the page shown is brought into view (a page
    // chosen from the treasury dialog lights "Trésorerie", at the menu's foot). Not before the menu
    // is on screen: laid out at no size yet, it would be scrolled for good past its first entry.
    if (m_drawerScroll && m_drawerScroll->isVisible()) {
        QList<DashboardMenuEntry*> entries = m_entries;
        if (m_treasury)
            entries.append(m_treasury);
        for (DashboardMenuEntry* entry : std::as_const(entries))
            if (entry->isHighlighted() && !entry->isHidden())
                m_drawerScroll->ensureWidgetVisible(entry, 0, 8);
    }
    if (m_ready && m_selectedIndex >= 0 && m_selectedIndex < m_pages->count()) {
        m_pages->setCurrentIndex(m_selectedIndex);
        core::ui::SnackbarHost::placeAgain(this);
    }
}

// --- app bar ---

QWidget* ShellFrame::_buildContentAppBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(kAppBarHeight);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#appBar { background: %1; }").arg(m_look.appBar.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 10, 0);
    row->setSpacing(0);
    m_title = new core::ui::ElidedLabel(QString(), bar);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setFont(theme::font(theme::kMontserrat, 24, QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    // One line, cut with an ellipsis when the window is narrow.
    row->addWidget(m_title, 1);

    auto* logout = new QToolButton(bar);
    logout->setObjectName(QStringLiteral("appBarLogout"));
    logout->setText(QStringLiteral("Se déconnecter"));
    logout->setToolTip(m_look.logoutTooltip);
    logout->setAccessibleName(QStringLiteral("Se déconnecter"));
    logout->setIcon(theme::icon(QStringLiteral("logout"), 24, m_look.logoutIconColor));
    logout->setIconSize(QSize(24, 24));
    logout->setFixedSize(48, 48);
    logout->setCursor(Qt::PointingHandCursor);
    logout->setStyleSheet(theme::sheet(
        QStringLiteral("QToolButton { border: none; border-radius: 24px; background: transparent; }"
                       "QToolButton:hover { background: rgba($white, 26); }"
                       "QToolButton:pressed { background: rgba($white, 51); }")));
    connect(logout, &QToolButton::clicked, this, &ShellFrame::_handleLogout);
    row->addWidget(logout);
    return bar;
}

// --- side menu ---

QWidget* ShellFrame::_buildPermanentDrawer()
{
    auto* drawer = new Drawer(m_look.drawerTop, m_look.drawerBottom, this);
    drawer->setObjectName(QStringLiteral("sideMenu"));
    drawer->setFixedWidth(m_look.drawerWidth);
    auto* column = new QVBoxLayout(drawer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(drawer);
    auto* headerColumn = new QVBoxLayout(header);
    // A desktop window has no system inset at its top.
    headerColumn->setContentsMargins(16, 24, 16, 24);
    headerColumn->setSpacing(0);
    auto* brand = new QHBoxLayout;
    brand->setSpacing(10);
    auto* logo = new QLabel(header);
    logo->setFixedSize(40, 40);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(whiteLogo(40, devicePixelRatioF()));
    brand->addWidget(logo);
    auto* name = core::ui::plainLabel(QStringLiteral("Taviro"), header);
    name->setObjectName(QStringLiteral("drawerBrand"));
    QFont nameFont = theme::font(theme::kMontserrat, 28, QFont::Black);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: white;"));
    auto* glow = new QGraphicsDropShadowEffect(name);
    glow->setColor(theme::blackAt(128));
    glow->setOffset(3, 3);
    glow->setBlurRadius(10);
    name->setGraphicsEffect(glow);
    brand->addWidget(name);
    brand->addStretch(1);
    headerColumn->addLayout(brand);
    headerColumn->addSpacing(8);
    if (m_look.brandDivider) {
        auto* rule = new QFrame(header);
        rule->setObjectName(QStringLiteral("drawerBrandDivider"));
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1; border: none;")
                                .arg(core::ui::cssColour(theme::withOpacity(Qt::white, 0.5))));
        headerColumn->addWidget(rule);
        headerColumn->addSpacing(8);
    }
    m_churchLabel = core::ui::plainLabel(QString(), header);
    m_churchLabel->setObjectName(QStringLiteral("drawerChurch"));
    m_churchLabel->setWordWrap(true);
    m_churchLabel->setFont(theme::font(theme::kPoppins, 16));
    m_churchLabel->setStyleSheet(theme::sheet(QStringLiteral("color: rgba($white, 204);")));
    headerColumn->addWidget(m_churchLabel);
    column->addWidget(header);

    auto* scroll = new QScrollArea(drawer);
    m_drawerScroll = scroll;
    scroll->setObjectName(QStringLiteral("drawerScroll"));
    // It takes the keys while a page shows no control of its own: a screen reader names it.
    scroll->setAccessibleName(QStringLiteral("Menu"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list scrolls over the menu's gradient, with a slim bar that only shows when needed.
    scroll->setStyleSheet(theme::sheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba($white, 90); border-radius: 3px; min-height: "
        "24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")));
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* entries = new QVBoxLayout(list);
    // Room for every entry, its hover box whole and clear of the divider, in a window 800 px high;
    // a lower window scrolls the list.
    entries->setContentsMargins(16, 4, 16, 8);
    entries->setSpacing(4);
    bool hasTreasury = false;
    for (int index = 0; index < int(m_table.size()); ++index) {
        const ShellPage& page = m_table[index];
        if (page.place == ShellPage::SideMenu)
            entries->addWidget(_buildDrawerItem(text(page.icon), text(page.label), index));
        else if (page.place == ShellPage::Treasury)
            hasTreasury = true;
    }
    if (hasTreasury) {
        auto* treasury = new DashboardMenuEntry(m_look.treasuryIcon, QStringLiteral("Trésorerie"), -1,
                                                nullptr, m_look.menuEntry);
        treasury->setObjectName(QStringLiteral("menuTresorerie"));
        m_treasury = treasury;
        connect(treasury, &QAbstractButton::clicked, this,
                inReach(treasury, [this] { _showTreasuryDialog(); }));
        entries->addWidget(treasury);
    }
    entries->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto* divider = new QWidget(drawer);
    auto* dividerBox = new QVBoxLayout(divider);
    dividerBox->setContentsMargins(16, 8, 16, 8);
    auto* line = new QFrame(divider);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: white; border: none;"));
    dividerBox->addWidget(line);
    column->addWidget(divider);

    auto* logoutBox = new QVBoxLayout;
    logoutBox->setContentsMargins(16, 4, 16, 4);
    auto* logout = new DashboardMenuEntry(QStringLiteral("logout"), QStringLiteral("Se déconnecter"), -1,
                                          drawer, m_look.menuEntry);
    logout->setObjectName(QStringLiteral("menuLogout"));
    connect(logout, &QAbstractButton::clicked, this, inReach(logout, [this] { _handleLogout(); }));
    logoutBox->addWidget(logout);
    column->addLayout(logoutBox);
    column->addSpacing(10);
    return drawer;
}

DashboardMenuEntry* ShellFrame::_buildDrawerItem(const QString& icon, const QString& title, int index)
{
    auto* entry = new DashboardMenuEntry(icon, title, index, nullptr, m_look.menuEntry);
    entry->setObjectName(QStringLiteral("menuEntry%1").arg(index));
    connect(entry, &QAbstractButton::clicked, this, inReach(entry, [this, index] { _onItemTapped(index); }));
    m_entries.append(entry);
    return entry;
}

// --- treasury dialog ---

void ShellFrame::_showTreasuryDialog()
{
    auto* card = new TreasuryCard(m_look.treasuryCard);
    card->setObjectName(QStringLiteral("treasuryDialog"));
    card->setFixedWidth(m_look.treasuryWidth);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    auto* title = core::ui::plainLabel(m_look.treasuryTitle, card);
    title->setObjectName(QStringLiteral("treasuryTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme::font(theme::kPoppins, 24, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: white;"));
    column->addWidget(title);
    column->addSpacing(16);
    for (int index = 0; index < int(m_table.size()); ++index) {
        const ShellPage& page = m_table[index];
        if (page.place == ShellPage::Treasury)
            column->addWidget(_buildPopupItem(text(page.icon), text(page.label), index, card));
    }
    column->addSpacing(24);
    auto* close = core::ui::makeTextButton(
        QStringLiteral("Fermer"), theme::font(theme::kPoppins, 14, QFont::Medium), theme::whiteAt(204), card);
    close->setObjectName(QStringLiteral("treasuryClose"));
    connect(close, &QPushButton::clicked, card, [card] {
        if (auto* dialog = core::ui::OverlayDialog::of(card))
            dialog->finish();
    });
    column->addWidget(close, 0, Qt::AlignRight);

    core::ui::DialogOptions options;
    options.barrierDismissible = true;
    core::ui::OverlayDialog::show(this, card, options, [this, card](const std::optional<QVariant>&) {
        // The dialog's entries go with it.
        m_entries.removeIf([card](DashboardMenuEntry* entry) { return card->isAncestorOf(entry); });
    });
    refresh();
}

DashboardMenuEntry* ShellFrame::_buildPopupItem(const QString& icon, const QString& title, int index,
                                                QWidget* parent)
{
    // The dialog's icons keep their filled form.
    MenuEntryLook look = m_look.menuEntry;
    look.outlinedIcons = false;
    auto* entry = new DashboardMenuEntry(icon, title, index, parent, look);
    entry->setObjectName(QStringLiteral("treasuryEntry%1").arg(index));
    connect(entry, &QAbstractButton::clicked, this,
            [this, index, parent] { _onTreasurySubItemTapped(index, parent); });
    m_entries.append(entry);
    return entry;
}

void ShellFrame::_onTreasurySubItemTapped(int index, QWidget* dialogContent)
{
    _onItemTapped(index);
    if (auto* dialog = core::ui::OverlayDialog::of(dialogContent))
        dialog->finish(index);
    treasuryEntryChosen(index);
}

// --- logout ---

void ShellFrame::_handleLogout()
{
    core::diag(QStringLiteral("Déconnexion..."));
    // "Déconnexion" clears the whole session; the next start goes through the login again.
    const QPointer<ShellFrame> self(this);
    core::ui::confirmLogout(this,
                            [self, after = m_look.afterLogout] {
                                if (!after)
                                    core::exitProcess(0);
                                else if (self)
                                    after(self);
                            },
                            {m_look.logoutTitle, m_look.logoutMessage, m_look.logoutFilled});
}

// --- painting ---

void ShellFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::kPageGround);
}

void ShellFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeShadows();
}

void ShellFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_keysOf == window())
        return;
    if (m_keysOf)
        m_keysOf->removeEventFilter(this);
    m_keysOf = window();
    m_keysOf->installEventFilter(this);
}

// A refresh key that no shortcut of the page took (the focus in the menu, on the app bar, or
// nowhere) reaches the window: it goes to the page shown, unless a dialog stands over it.
bool ShellFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_keysOf && event->type() == QEvent::KeyPress && isVisible() &&
        core::ui::isRefreshKey(static_cast<QKeyEvent*>(event)) &&
        core::ui::OverlayDialog::openDialogs(this).isEmpty()) {
        if (core::ui::pressRefreshKeyOf(currentPage()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ShellFrame::showTitle()
{
    m_title->setFullText(m_titleText);
}

void ShellFrame::placeShadows()
{
    const int drawerWidth = m_look.drawerWidth;
    m_drawerShadow->setGeometry(drawerWidth, 0, 12, height());
    m_appBarShadow->setGeometry(drawerWidth, kAppBarHeight, qMax(0, width() - drawerWidth), 6);
    m_appBarShadow->raise();
    m_drawerShadow->raise();
}

} // namespace shells

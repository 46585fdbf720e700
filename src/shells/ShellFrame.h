#pragma once

#include "core/session/ChurchName.h"
#include "core/ui/Theme.h"
#include "shells/DashboardMenuEntry.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <span>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace core::ui {
class ElidedLabel;
}

namespace shells {

// One page of a shell, as its menu shows it: the entry's label and Material icon, the app-bar title
// while it is shown, and how to build it from the session church. A page sits in the side menu or in
// the treasury dialog; its index is its place in the shell's table.
struct ShellPage {
    enum Place { SideMenu, Treasury, Nowhere };

    const char16_t* label;
    const char16_t* icon;
    const char16_t* title;
    // Null: the index has no page, and its content area stays empty.
    QWidget* (*make)(const core::SessionChurch& church);
    Place place = SideMenu;
    // For a shell that builds its pages before the church is known: hands a built page the church
    // once it has been read. Null for a page that does not take it.
    void (*setChurch)(QWidget* page, const core::SessionChurch& church) = nullptr;
};

// The ways a table builds its pages: without the church, or told which church it shows.
template <typename Page> QWidget* plainPage(const core::SessionChurch&)
{
    return new Page;
}

template <typename Page> QWidget* churchPage(const core::SessionChurch& church)
{
    return new Page(church);
}

// Hands a page built before the church was read the church (ShellPage::setChurch).
template <typename Page> void tellChurch(QWidget* page, const core::SessionChurch& church)
{
    static_cast<Page*>(page)->setChurch(church);
}

// How one shell looks and starts; the defaults are the local church's.
struct ShellLook {
    int drawerWidth = 250;
    QColor drawerTop = core::theme::kBlueDeep;
    QColor drawerBottom = core::theme::kBlueDark;
    QColor appBar = core::theme::kRed;
    QColor logoutIconColor = Qt::white;
    QString logoutTooltip = QStringLiteral("Se déconnecter de l'AppBar");
    QString treasuryIcon = QStringLiteral("monetization_on");
    QString treasuryTitle = QStringLiteral("Trésorerie");
    int treasuryWidth = 360;
    QColor treasuryCard = core::theme::kBlueDeep;
    QString logoutTitle = QStringLiteral("Confirmation");
    QString logoutMessage = QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter ?");
    bool logoutFilled = false; // the dialog's "Déconnexion" on a red fill
    // Build every page at once, the church still being read, and hand them the church when it has
    // been read (through ShellPage::setChurch); otherwise a progress ring shows until the pages are
    // built.
    bool buildAtOnce = false;
    QString churchPlaceholder;      // the menu header's text while the church has not been read
    QString churchReadLine;         // printed before the church read, when not empty
    bool highlightTreasury = false; // "Trésorerie" lights up while one of its pages is selected
    bool brandDivider = false;      // a thin line between the product word and the church name
    MenuEntryLook menuEntry;        // the side menu's entries, the treasury dialog's too
    // After "Déconnexion" has cleared the session; null: the process ends.
    void (*afterLogout)(QWidget* shell) = nullptr;
};

// What every administrator shell shares: a permanent side menu, an app bar titled after the page
// shown, and the shell's pages kept alive in a stack once the session church has been read. Pages
// placed in the treasury are reached through the "Trésorerie" entry's dialog; logout asks first,
// clears the session and ends the process. A shell is its table of pages.
class ShellFrame : public QWidget {
    Q_OBJECT
public:
    int selectedIndex() const { return m_selectedIndex; }
    // The session church: being read until the shell has read it.
    const core::SessionChurch& church() const { return m_church; }
    // True once the church name has been read and the pages built.
    bool isReady() const { return m_ready; }
    // The page at `index`, once built.
    QWidget* page(int index) const;
    QWidget* currentPage() const;
    QString appBarTitle() const;

protected:
    // `pages` must outlive the frame: shells hand over a static table.
    ShellFrame(std::span<const ShellPage> pages, QWidget* parent);
    ShellFrame(std::span<const ShellPage> pages, const ShellLook& look, QWidget* parent);

    // A treasury entry has been chosen and its index selected, its dialog closed.
    virtual void treasuryEntryChosen(int index) { Q_UNUSED(index); }

    // The app-bar title of `index` in `pages`; an index without a page has the product's name.
    static QString titleIn(std::span<const ShellPage> pages, int index);

    void _onItemTapped(int index);
    void _showTreasuryDialog();
    void _handleLogout();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The keys go to the page shown, starting on its first field; a page without a field takes them
    // itself, named by its title for a screen reader.
    void focusShownPage();
    void _loadEgliseLocale();
    QWidget* _buildContentAppBar();
    QWidget* _buildPermanentDrawer();
    DashboardMenuEntry* _buildDrawerItem(const QString& icon, const QString& title, int index);
    DashboardMenuEntry* _buildPopupItem(const QString& icon, const QString& title, int index,
                                        QWidget* parent);
    void _onTreasurySubItemTapped(int index, QWidget* dialogContent);

    // The menu header's text: the session's church, or the look's placeholder without one.
    QString churchHeading() const;
    void buildPages(const core::SessionChurch& church);
    void refresh();
    void placeShadows();
    void showTitle();

    const std::span<const ShellPage> m_table;
    const ShellLook m_look;

    // State.
    int m_selectedIndex = 0;
    core::SessionChurch m_church = core::SessionChurch::loading();
    bool m_ready = false;

    // Widgets.
    QWidget* m_drawer = nullptr;
    QLabel* m_churchLabel = nullptr;
    core::ui::ElidedLabel* m_title = nullptr;
    QString m_titleText;
    QStackedWidget* m_content = nullptr;
    QWidget* m_waiting = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<DashboardMenuEntry*> m_entries; // every entry that names a page, the dialog's included
    DashboardMenuEntry* m_treasury = nullptr;
    QScrollArea* m_drawerScroll = nullptr;
    QWidget* m_drawerShadow = nullptr;
    QWidget* m_appBarShadow = nullptr;
    // The window whose keys the shell hears: the refresh key reaches the page shown from anywhere.
    QPointer<QWidget> m_keysOf;
};

} // namespace shells

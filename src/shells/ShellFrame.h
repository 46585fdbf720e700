#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <span>

class QLabel;
class QStackedWidget;

namespace shells {

class DashboardMenuEntry;

// One page of a shell, as its menu shows it: the entry's label and Material icon, the app-bar title
// while it is shown, and how to build it from the church name (or "Non spécifié"). A page sits in
// the side menu or in the treasury dialog; its index is its place in the shell's table.
struct ShellPage {
    enum Place { SideMenu, Treasury };

    const char16_t* label;
    const char16_t* icon;
    const char16_t* title;
    QWidget* (*make)(const QString& church);
    Place place = SideMenu;
    // Tells a page built before the church was read the church name; null: the page keeps its own.
    void (*rename)(QWidget* page, const QString& church) = nullptr;
};

// How a shell differs from the local church's: its colours, when it builds its pages, what its
// menu header shows before the church is known, the logout question and what follows it.
struct ShellStyle {
    int drawerWidth = 250;
    QColor drawerTop = QColor(0xFF0D47A1);
    QColor drawerBottom = QColor(0xFF1976D2);
    QColor appBar = QColor(0xFFD32F2F);
    QColor logoutIcon = Qt::white;
    QString logoutTooltip = QStringLiteral("Se déconnecter de l'AppBar");
    // Built at once with `pendingChurch`, then told the church through ShellPage::rename; otherwise
    // built once the church has been read, with "Non spécifié" when there is none.
    bool buildAtOnce = false;
    QString pendingChurch;
    // The menu header while no church name is known.
    QString churchPlaceholder;
    QString logoutTitle;   // empty: the common wording of the logout question
    QString logoutMessage; //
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
    std::optional<QString> nomEglise() const { return m_nomEglise; }
    // True once the church name has been read and the pages built.
    bool isReady() const { return m_ready; }
    // The page at `index`, once built.
    QWidget* page(int index) const;
    QWidget* currentPage() const;
    QString appBarTitle() const;

protected:
    // `pages` must outlive the frame: shells hand over a static table.
    ShellFrame(std::span<const ShellPage> pages, QWidget* parent);
    ShellFrame(std::span<const ShellPage> pages, const ShellStyle& style, QWidget* parent);

    // The app-bar title of `index` in `pages`; an index without a page has the product's name.
    static QString titleIn(std::span<const ShellPage> pages, int index);

    void _onItemTapped(int index);
    void _showTreasuryDialog();
    void _handleLogout();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _loadEgliseLocale();
    void buildPages(const QString& church);
    QWidget* _buildContentAppBar();
    QWidget* _buildPermanentDrawer();
    DashboardMenuEntry* _buildDrawerItem(const QString& icon, const QString& title, int index);
    DashboardMenuEntry* _buildPopupItem(const QString& icon, const QString& title, int index,
                                        QWidget* parent);
    void _onTreasurySubItemTapped(int index, QWidget* dialogContent);

    void refresh();
    void placeShadows();
    void showTitle();

    const std::span<const ShellPage> m_table;
    const ShellStyle m_style;

    // State.
    int m_selectedIndex = 0;
    std::optional<QString> m_nomEglise;
    bool m_ready = false;

    // Widgets.
    QWidget* m_drawer = nullptr;
    QLabel* m_churchLabel = nullptr;
    QLabel* m_title = nullptr;
    QString m_titleText;
    QStackedWidget* m_content = nullptr;
    QWidget* m_waiting = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<DashboardMenuEntry*> m_entries; // every entry that names a page, the dialog's included
    QWidget* m_drawerShadow = nullptr;
    QWidget* m_appBarShadow = nullptr;
};

} // namespace shells

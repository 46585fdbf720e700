#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace shells {

class DashboardMenuEntry;

// The local church's workspace: a permanent side menu, an app bar titled after the page shown, and
// the sixteen pages of the church kept alive in a stack. The finance pages are reached through the
// treasury dialog; logout asks first, clears the session and ends the process.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 16;

    explicit DashboardScreen(QWidget* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    std::optional<QString> nomEglise() const { return m_nomEglise; }
    // True once the church name has been read and the pages built.
    bool isReady() const { return m_ready; }
    // The page at `index`, once built.
    QWidget* page(int index) const;
    QWidget* currentPage() const;
    QString appBarTitle() const;

    static QString _getAppBarTitle(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _loadEgliseLocale();
    QList<QWidget*> _buildWidgetOptions() const;
    void _onItemTapped(int index);
    QWidget* _buildContentAppBar();
    QWidget* _buildPermanentDrawer();
    DashboardMenuEntry* _buildDrawerItem(const QString& icon, const QString& title, int index);
    void _showTreasuryDialog();
    DashboardMenuEntry* _buildPopupItem(const QString& icon, const QString& title, int index,
                                        QWidget* parent);
    void _onTreasurySubItemTapped(int index, QWidget* dialogContent);
    void _handleLogout();

    void refresh();
    void placeShadows();
    void showTitle();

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

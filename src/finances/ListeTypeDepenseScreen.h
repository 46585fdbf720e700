#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace finances {

// The expense categories of the session church: searched as the user types, deleted after
// confirmation, added through the entry form in a dialog.
class ListeTypeDepenseScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListeTypeDepenseScreen(QWidget* parent = nullptr);

    const QList<QJsonObject>& typesDepense() const { return m_typesDepense; }
    QList<QJsonObject> _filteredTypesDepense() const;
    bool isBusy() const { return m_isLoading; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _recupererEgliseLocaleEtChargerTypesDepense();
    void _chargerTypesDepense();
    void _supprimerTypeDepense(const QString& id);
    void _navigateToAddTypeDepense();
    void _showSnackBar(const QString& message, const QColor& colour);
    void setBusy(bool busy);
    void render();
    QWidget* buildCard(const QJsonObject& type, QWidget* parent);

    QList<QJsonObject> m_typesDepense;
    std::optional<QString> m_egliseLocale;
    QLineEdit* m_searchController = nullptr;
    QString m_searchText;
    bool m_isLoading = true;

    QStackedWidget* m_content = nullptr;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_emptyAdd = nullptr;
    QPushButton* m_fab = nullptr;
};

} // namespace finances

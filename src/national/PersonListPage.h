#pragma once

#include "core/ui/LatestRequest.h"
#include "core/ui/LoadView.h"
#include "national/Fidele.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace core::ui {
class StaggeredColumn;
}

namespace national {

class ChurchArea;
class ChurchPicker;

// The persons of a church that the national administrator picks, one card each, with a filter.
// The member list and the youth list are this page on two endpoints.
class PersonListPage : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Fideles, Jeunes };

    explicit PersonListPage(Kind kind, QWidget* parent = nullptr);

    std::optional<QString> selectedEglise() const { return m_selectedEglise; }
    QStringList eglises() const { return m_eglises; }
    QString churchArea() const; // what the bar shows in place of the picker ("" when the picker shows)
    QString listState() const;  // "loading", "error", "none", "nomatch", "list"
    QString listMessage() const;
    const QList<Fidele>& filtered() const { return m_filteredFideles; }
    bool isSearching() const { return m_isSearching; }

    void _initializePageData();
    void _loadFidelesForSelectedEglise(const QString& nomEglise);
    void chooseChurch(const QString& name);

private:
    void _filterFideles();
    void showList();
    void showChurchArea();
    QWidget* card(const Fidele& person);

    Kind m_kind;
    QList<Fidele> m_allFideles;
    QList<Fidele> m_filteredFideles;
    QStringList m_eglises;
    std::optional<QString> m_selectedEglise;
    bool m_isLoadingEglises = true;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_personError; // the failure of the last person load
    bool m_personErrorOnLine = false;     // it failed on the line (its icon says so), not in the answer
    bool m_isSearching = false;
    core::ui::LatestRequest m_churches;
    core::ui::LatestRequest m_persons;

    ChurchArea* m_churchArea = nullptr;
    ChurchPicker* m_picker = nullptr;
    QToolButton* m_filterToggle = nullptr;
    QWidget* m_filterBand = nullptr;
    QLineEdit* m_filter = nullptr;
    core::ui::LoadView* m_body = nullptr;
    QWidget* m_noMatchView = nullptr;
    QLabel* m_noneText = nullptr;
    QLabel* m_noMatchText = nullptr;
    core::ui::StaggeredColumn* m_cards = nullptr;
};

class ListeFidelesPageBN : public PersonListPage {
    Q_OBJECT
public:
    explicit ListeFidelesPageBN(QWidget* parent = nullptr) : PersonListPage(Kind::Fideles, parent)
    {
        setObjectName(QStringLiteral("ListeFidelesPageBN"));
    }
};

class ListeJeunesPageBN : public PersonListPage {
    Q_OBJECT
public:
    explicit ListeJeunesPageBN(QWidget* parent = nullptr) : PersonListPage(Kind::Jeunes, parent)
    {
        setObjectName(QStringLiteral("ListeJeunesPageBN"));
    }
};

} // namespace national

#pragma once

#include "national/SearchResult.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace core {
struct Problem;
}

namespace core::ui {
class FilledButton;
}

namespace core::ui {
class StaggeredColumn;
}

namespace national {

// The search across every church by a last or first name, run on demand; the member search and
// the pastor search are this page with their own words, colours and reply rules.
class SearchPage : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Fidele, Pasteur };

    explicit SearchPage(Kind kind, QWidget* parent = nullptr);

    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }
    bool isLoading() const { return m_isLoading; }
    const QList<SearchResult>& results() const { return m_searchResults; }
    QString areaText() const; // the centred text of the result area, empty when it shows none

    void _performSearch();

private:
    // What the page shows for a search that gave no results.
    QString failureText(const core::Problem& problem) const;
    void refresh();
    QWidget* card(const SearchResult& result);
    void snack(const QString& message, const QColor& colour, int ms);

    Kind m_kind;
    bool m_isLoading = false;
    QList<SearchResult> m_searchResults;
    std::optional<QString> m_errorMessage;

    QLabel* m_error = nullptr;
    QLineEdit* m_field = nullptr;
    core::ui::FilledButton* m_button = nullptr;
    QProgressBar* m_bar = nullptr;
    QStackedWidget* m_area = nullptr;
    QLabel* m_areaText = nullptr;
    core::ui::StaggeredColumn* m_cards = nullptr;
};

// The member search of both national bureaus.
class SearchFideleDialog : public SearchPage {
    Q_OBJECT
public:
    explicit SearchFideleDialog(QWidget* parent = nullptr) : SearchPage(Kind::Fidele, parent)
    {
        setObjectName(QStringLiteral("SearchFideleDialog"));
    }
};

// The pastor search of both national bureaus.
class SearchPasteurDialog : public SearchPage {
    Q_OBJECT
public:
    explicit SearchPasteurDialog(QWidget* parent = nullptr) : SearchPage(Kind::Pasteur, parent)
    {
        setObjectName(QStringLiteral("SearchPasteurDialog"));
    }
};

} // namespace national

#pragma once

#include <QColor>
#include <QJsonObject>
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
struct Reply;
}

namespace core::ui {
class FilledButton;
}

namespace national {

class StaggeredColumn;

// One result of a national search by name: a member or a pastor.
struct SearchResult {
    qint64 id = 0;
    QString nom;
    QString prenom;
    QString eglise_locale;
    QString telephone;
    QString responsabilite;       // pastors only
    std::optional<QString> photo; // none: the person icon
};

// A member found by the member search: `id_fidele` must be a JSON integer, the texts texts or null.
SearchResult fideleFromJson(const QJsonObject& object);
// A pastor found by the pastor search: `id_pasteur` read leniently (0 when it does not read).
SearchResult pasteurFromJson(const QJsonObject& object);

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
    struct Outcome {
        std::optional<QList<SearchResult>> results;
        QString error;
    };
    Outcome read(const core::Reply& reply) const;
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
    StaggeredColumn* m_cards = nullptr;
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

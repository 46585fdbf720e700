#pragma once

#include "youth/CotisationsApi.h"

#include "core/format/Money.h"
#include "core/ui/LatestRequest.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QToolButton;
class QVBoxLayout;

namespace core::ui {
class LoadView;
}

namespace youth {

// The Material icon of a due type's card, chosen by the first keyword its label holds.
QString typeCotisationIcon(const QString& libelle);

// "Types de Cotisation": the due types of the session church by year, their deletion and the entry
// dialog.
class ListeTypesCotisationScreenYULMARODovuduz : public QWidget {
    Q_OBJECT
public:
    explicit ListeTypesCotisationScreenYULMARODovuduz(QWidget* parent = nullptr);

    void _fetchTypesCotisation();

    // What the page shows, for its tests: "loading", "error", "empty" or "list".
    QString shownView() const;
    const QList<TypeCotisation>& types() const { return m_types; }
    std::optional<int> selectedYear() const { return m_selectedYear; }
    void selectYear(const std::optional<int>& year);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadEgliseLocaleAndFetchTypes();
    void _supprimerTypeCotisation(qint64 id);
    void _navigateToAddTypeCotisation();
    void render();
    void fillYears();

    QList<TypeCotisation> m_types;
    core::ui::LatestRequest m_load;
    std::optional<QString> m_message;
    std::optional<QString> m_egliseLocale;
    std::optional<int> m_selectedYear;

    QComboBox* m_year = nullptr;
    core::ui::LoadView* m_view = nullptr;
    QWidget* m_filter = nullptr;
    QWidget* m_cardsHost = nullptr;
    QWidget* m_cardsColumn = nullptr;
    QVBoxLayout* m_cards = nullptr;
};

} // namespace youth

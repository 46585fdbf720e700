#pragma once

#include "youth/CotisationsApi.h"

#include "core/session/ChurchName.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace core::ui {
class ChoiceField;
class DateField;
class OutlinedField;
class CircularProgress;
} // namespace core::ui

namespace youth {

// The youth picker: a search over the surnames and first names, one card per youth; a card closes the
// dialog with that youth, "Annuler" or a click beside it with none.
class SelectionJeuneDialog : public QWidget {
    Q_OBJECT
public:
    explicit SelectionJeuneDialog(const QList<cotisations::Jeune>& jeunes, QWidget* parent = nullptr);

    const QList<cotisations::Jeune>& shownJeunes() const { return m_shown; }
    // The youth the field holds: Return in the search, with nothing typed, keeps it.
    void setChosen(const std::optional<cotisations::Jeune>& chosen);

    // 600 by 700 where the window has room; a lower window shrinks it, its list scrolling.
    QSize sizeHint() const override { return {600, 700}; }

signals:
    void chosen(const youth::cotisations::Jeune& jeune);
    void cancelled();

private:
    void _filterJeunes();
    void _chooseFromSearch();
    void render();

    QList<cotisations::Jeune> m_jeunes;
    QList<cotisations::Jeune> m_shown;
    std::optional<qint64> m_chosenId;
    QLineEdit* m_search = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QLabel* m_none = nullptr;
    QPushButton* m_cancel = nullptr;
};

// "Saisie Cotisation Jeune": the payment of a due by one youth, checked against the dues already
// recorded before it is added. It stays open after an addition, ready for the next due.
class SaisieCotisationJeuneScreen : public QWidget {
    Q_OBJECT
public:
    explicit SaisieCotisationJeuneScreen(const core::SessionChurch& church, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    const QList<cotisations::CotisationType>& types() const { return m_types; }
    const QList<cotisations::Jeune>& jeunes() const { return m_jeunes; }
    std::optional<cotisations::Jeune> selectedJeune() const { return m_selectedJeune; }
    std::optional<cotisations::CotisationType> selectedType() const { return m_selectedType; }

    void selectJeune(const cotisations::Jeune& jeune);
    void _submitCotisation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _fetchInitialData();
    void _selectJeune();
    void _showResultDialog(const QString& title, const QString& message, const QColor& colour);
    void setBusy(bool busy);
    void fillTypes();
    void resetForm();

    core::SessionChurch m_church;
    QList<cotisations::CotisationType> m_types;
    QList<cotisations::Jeune> m_jeunes;
    std::optional<cotisations::CotisationType> m_selectedType;
    std::optional<cotisations::Jeune> m_selectedJeune;
    bool m_busy = false;

    QWidget* m_firstLoad = nullptr;
    QWidget* m_body = nullptr;
    core::ui::OutlinedField* m_jeune = nullptr;
    core::ui::ChoiceField* m_type = nullptr;
    core::ui::OutlinedField* m_montant = nullptr;
    core::ui::ChoiceField* m_mois = nullptr;
    core::ui::OutlinedField* m_annee = nullptr;
    core::ui::OutlinedField* m_date = nullptr;
    core::ui::DateField* m_dateField = nullptr;
    QPushButton* m_submit = nullptr;
    core::ui::CircularProgress* m_submitting = nullptr;
};

} // namespace youth

#pragma once

#include "core/ui/DialogCard.h"

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QScrollArea;
class QWidget;

namespace core::ui {
class ChoiceField;
class DateField;
class FilledButton;
class FilledTextField;
} // namespace core::ui

namespace members {

// The dialog that records one new visitor of the session church. Shown in an overlay dialog; after
// a successful save it runs `onAdded` and closes itself; after a save that timed out, it runs
// `onAdded` when it goes, as the server may have stored it.
class SaisieVisiteurDialog : public core::ui::DialogCard {
    Q_OBJECT
public:
    explicit SaisieVisiteurDialog(std::function<void()> onAdded, QWidget* parent = nullptr);
    ~SaisieVisiteurDialog() override;

    bool isSaving() const { return m_isSaving; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _enregistrerVisiteur();
    bool validate();
    void setSaving(bool saving);
    void close();
    bool isClosed() const;

    std::function<void()> m_onAdded;
    bool m_isSaving = false;
    bool m_mayHaveSaved = false;

    core::ui::FilledTextField* m_nomPrenomController = nullptr;
    core::ui::FilledTextField* m_provenanceController = nullptr;
    core::ui::FilledTextField* m_contactController = nullptr;
    core::ui::FilledTextField* m_lieuHabitationController = nullptr;
    core::ui::FilledTextField* m_dateVisiteController = nullptr;
    core::ui::DateField* m_dateVisiteField = nullptr;
    core::ui::ChoiceField* m_sexe = nullptr;
    core::ui::ChoiceField* m_chretien = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_form = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_actions = nullptr;
    core::ui::FilledButton* m_saveButton = nullptr;
};

} // namespace members

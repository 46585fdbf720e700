#pragma once

#include "core/session/ChurchName.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace core::ui {
class FilledButton;
class FilledTextField;
} // namespace core::ui

namespace members {

// The form that records a new cell of `church`: a page of its own, pushed by the cell list,
// whose content is a dialog card. After a successful save it calls `onAdded` and closes; after a
// save that timed out, it calls `onAdded` when it goes.
class SaisieDesCellulesPage : public QWidget {
    Q_OBJECT
public:
    SaisieDesCellulesPage(const core::SessionChurch& church, std::function<void()> onAdded,
                          QWidget* parent = nullptr);
    ~SaisieDesCellulesPage() override;

    bool isBusy() const { return m_isLoading; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _submitForm();
    core::ui::FilledTextField* _buildFormField(const QString& label, const QString& icon,
                                               const QString& objectName);
    void _showCustomSnackBar(const QColor& color, const QString& icon, const QString& message);
    bool validate();
    void setBusy(bool busy);
    void close();

    core::SessionChurch m_church;
    std::function<void()> m_onAdded;
    bool m_isLoading = false;
    // A save timed out: the server may have stored it, so the list is read again when the form goes.
    bool m_mayHaveSaved = false;

    QWidget* m_card = nullptr;
    core::ui::FilledTextField* m_nomCellule = nullptr;
    core::ui::FilledTextField* m_responsable = nullptr;
    core::ui::FilledTextField* m_quartier = nullptr;
    core::ui::FilledTextField* m_jour = nullptr;
    core::ui::FilledTextField* m_horaire = nullptr;
    core::ui::FilledButton* m_saveButton = nullptr;
};

} // namespace members

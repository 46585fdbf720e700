#pragma once

#include "members/FideleForm.h"

#include "core/session/ChurchName.h"

#include <functional>

namespace members {

// "Saisie de Fidèle": records a new member of the church `church` through
// enregistrerFidele.php. Runs in a dialog, which it closes with true once the success is
// acknowledged, or with no result from its close button.
class SaisieFidelePage : public FideleForm {
    Q_OBJECT
public:
    explicit SaisieFidelePage(const core::SessionChurch& church, QWidget* parent = nullptr);

    // The modal outcome dialog: a coloured band with the title (blue success, red failure), an icon,
    // the message and "OK", which closes it and then runs `onDismiss`.
    static void _showResultDialog(QWidget* anyWidgetOfWindow, const QString& title, const QString& message,
                                  bool success, std::function<void()> onDismiss = {});

protected:
    void submit() override;
    void photoPickFailed(const QString& description) override;

private:
    void _enregistrerFidele();
    void showResult(const QString& title, const QString& message, bool success,
                    std::function<void()> onDismiss = {});

    core::SessionChurch m_church;
};

} // namespace members

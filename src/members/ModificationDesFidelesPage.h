#pragma once

#include "members/FideleData.h"
#include "members/FideleForm.h"

#include <functional>

namespace members {

// "Modifier un Fidèle": changes one member through modifierFidele.php. Opens filled from the record
// with its stored photo; on success calls `onUpdated`, closes its dialog and tells the server's
// message in a blue snackbar. Failures show in red snackbars while the form stays open.
class ModificationDesFidelesPage : public FideleForm {
    Q_OBJECT
public:
    ModificationDesFidelesPage(const FideleData& fidele, std::function<void()> onUpdated,
                               QWidget* parent = nullptr);

    const FideleData& fidele() const { return m_fidele; }
    bool hasStoredPhoto() const { return m_storedPhotoLoaded; }

protected:
    void submit() override;
    void photoPickFailed(const QString& description) override;

private:
    void _loadImageFromUrl(const std::optional<QString>& photo);
    void _modifierFidele();
    void showSnackBar(const QString& message, bool success);

    FideleData m_fidele;
    std::function<void()> m_onUpdated;
    bool m_storedPhotoLoaded = false;
};

} // namespace members

// TApplicationInfo: what identifies the host application's main window (its handle, its window class, the
// process), and the script object that stands for it.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace platform {
class DispatchObject;
}

namespace forms {

class TApplicationInfo : public QObject {
    Q_OBJECT
public:
    explicit TApplicationInfo(QObject* parent = nullptr);

    std::int32_t FHandle = 0;
    QString FMainFormClassname;
    std::int32_t FPid = 0;

    // The script object of this object: a plain object, through the registered proxy classes.
    std::shared_ptr<platform::DispatchObject> VrnCOMLayer();
};

} // namespace forms

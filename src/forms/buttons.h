// The framework's buttons: a push button and a tool button that take their picture from the shared store by
// what they are for, and the PNG options of a disabled picture.
#pragma once

#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <cstdint>

class QAction;

namespace forms {

enum class TVrnButtonType : std::uint8_t {
    nbtnCustom,
    nbtnOk,
    nbtnCancel,
    nbtnHelp,
    nbtnYes,
    nbtnNo,
    nbtnClose,
    nbtnAbort,
    nbtnRetry,
    nbtnIgnore,
    nbtnAll,
    nbtnRehber,
    nbtnNext,
    nbtnPrior,
    nbtnOpenWeb,
    nbtnOpenFile,
    nbtnAdd,
    nbtnDelete,
    nbtnSelectAll,
    nbtnUnselectAll,
    nbtnExportHtml,
    nbtnExportXml,
    nbtnExportXslt,
    nbtnExportXls,
    nbtnExportTxt,
    nbtnRefresh,
    nbtnEdit,
    nbtnOrder,
    nbtnUp,
    nbtnDown,
    nbtnSaveRap,
    nbtnCancelRap,
    nbtnQuestion,
    nbtnCheck,
    nbtnPrint,
    nbtnProcess,
    nbtnBranch,
    nbtnAddList,
    nbtnRun,
    nbtnAddRow,
    nbtnDeleteRow,
    nbtnEMail,
    nbtnShowReport,
    nbtnShowDetail,
    nbtnCopy,
    nbtnAddFile,
    nbtnDeleteFile,
    nbtnReport,
    nbtnInvProcess,
    nbtnEInvoice,
    nbtnPaste,
    nbtnExportDoc
};
constexpr int ButtonTypeCount = 52;

// The picture of a button type: "PNG", the type's name without "nbtn" in upper case, "_16" ("PNGOK_16");
// empty for nbtnCustom.
QString ButtonPngName(TVrnButtonType type);

// How the picture of a disabled button is drawn.
struct TPngOptions {
    bool blendOnDisabled = true;
    bool grayscaleOnDisabled = false;
    friend bool operator==(const TPngOptions&, const TPngOptions&) = default;
};

// The icon of a PNG picture, with its disabled look drawn by the options.
QIcon PngIcon(const QImage& picture, const TPngOptions& options);

class TVrnBitButton : public QPushButton {
    Q_OBJECT
public:
    explicit TVrnBitButton(QWidget* parent = nullptr);

    TVrnButtonType VrnButtonType() const { return type_; }
    // Another type than nbtnCustom takes that type's picture from the store; nbtnCustom keeps the picture.
    void SetVrnButtonType(TVrnButtonType type);
    const QImage& PngImage() const { return picture_; }
    // A null image leaves an empty picture.
    void SetPngImage(const QImage& picture);
    TPngOptions PngOptions() const { return options_; }
    void SetPngOptions(const TPngOptions& options);

private:
    void Refresh();

    TVrnButtonType type_ = TVrnButtonType::nbtnCustom;
    QImage picture_;
    TPngOptions options_;
};

class TVrnSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TVrnSpeedButton(QWidget* parent = nullptr);

    TVrnButtonType VrnButtonType() const { return type_; }
    void SetVrnButtonType(TVrnButtonType type);
    const QImage& PngImage() const { return picture_; }
    void SetPngImage(const QImage& picture);
    TPngOptions PngOptions() const { return options_; }
    void SetPngOptions(const TPngOptions& options);
    // Links an action: an empty picture, or one that came from an action, takes the action's icon.
    void SetAction(QAction* action);
    bool ImageFromAction() const { return imageFromAction_; }

protected:
    void Refresh();

private:
    TVrnButtonType type_ = TVrnButtonType::nbtnCustom;
    QImage picture_;
    TPngOptions options_;
    bool imageFromAction_ = false;
};

} // namespace forms

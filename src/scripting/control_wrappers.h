// The script objects of plain objects, components and controls: published properties by name, the components
// and controls of a form, a control's place, size and visibility, an edit's text and selection, a memo's lines,
// a combo box's items and a browser's page. Each class adds its own interface to its base's; a late-bound call
// sees the most derived one.
#pragma once

#include "scripting/live_wrappers.h"

#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace data {
class TVrnStrings;
}

namespace scripting {

inline const QString IVrnTObjectGuid = QStringLiteral("{CDD0F135-CDC6-4269-9343-B734AAEC5355}");
inline const QString IVrnTComponentGuid = QStringLiteral("{9EBD4893-2617-4A98-BF54-D381C18B4EF0}");
inline const QString IVrnTControlGuid = QStringLiteral("{29076E2F-337D-4A03-833C-E217AF6AE2C1}");
inline const QString IVrnTWinControlGuid = QStringLiteral("{DAC6C767-0C0B-4D76-8BB4-0019C3CC8E16}");
inline const QString IVrnTCustomEditGuid = QStringLiteral("{94331334-B74B-4863-BD9E-434808B619D2}");
inline const QString IVrnTMemoGuid = QStringLiteral("{0FF00D1B-548E-45E8-8D88-80FA26AAD78D}");
inline const QString IVrnTComboBoxGuid = QStringLiteral("{0746BA7E-5363-4DB2-9968-00ECD8CC9A57}");
inline const QString IVrnTWebBrowserGuid = QStringLiteral("{AEF21A80-E38D-4D59-9636-1671D81422D6}");
inline const QString IVrnComponentListGuid = QStringLiteral("{49D93508-9EB2-410D-BAC2-AEAD61E0F223}");

// The components that a component owns: its named descendants whose owner it is, in the order they were
// made. The owner of an object is the nearest window or non-widget object above it.
QObject* ComponentOwner(const QObject& component);
QList<QObject*> OwnedComponents(const QObject& owner);
// The child controls of a control: its direct child widgets that are no windows of their own.
QList<QWidget*> ChildControls(const QWidget& control);

// A live view of lines that belong to a control or grid: every late-bound call reads them first and writes them
// back when it changed them. Once their owner is gone every call fails with "object no longer exists".
std::shared_ptr<data::TVrnStrings> LinkedStrings(QObject& owner, std::function<QStringList()> read,
                                                 std::function<void(const QStringList&)> write);

class VrnTObject : public VrnRootObject {
public:
    explicit VrnTObject(QObject* Root, const QString& VrnIID = IVrnTObjectGuid);
    // An object that is no QObject: its class name comes with it.
    VrnTObject(platform::ui::TLiveRef Root, QString ClassName, const QString& VrnIID = IVrnTObjectGuid);

    virtual QString Get_ObjClassName();
    void InvokeEvent(const QString& EventName);
    std::int32_t GetObject();

    static const platform::MemberTable& Members();

private:
    QString className_;
};

class VrnTComponent : public VrnTObject {
public:
    explicit VrnTComponent(QObject* Root, const QString& VrnIID = IVrnTComponentGuid);

    QObject& GetVrnComponent() const;
    QString Get_ObjClassName() override;
    bool HasParent();
    std::shared_ptr<platform::DispatchObject> Get_Components(std::int32_t Index);
    std::int32_t Get_ComponentCount();
    std::int32_t Get_ComponentIndex();
    std::shared_ptr<platform::DispatchObject> Owner();
    std::int32_t Get_Tag();
    void Set_Tag(std::int32_t Value);
    platform::Variant Get_PropertyValue(const QString& Name);
    void Set_PropertyValue(const QString& Name, const platform::Variant& Value);
    std::shared_ptr<platform::DispatchObject> Get_ComponentList(const QString& ClassName);
    QString Get_Name();

    static const platform::MemberTable& Members();
};

class VrnTControl : public VrnTComponent {
public:
    explicit VrnTControl(QObject* Root, const QString& VrnIID = IVrnTControlGuid);

    QWidget& GetVrnControl() const;
    std::int32_t Get_Top();
    void Set_Top(std::int32_t Value);
    std::int32_t Get_Width();
    void Set_Width(std::int32_t Value);
    std::int32_t Get_Height();
    void Set_Height(std::int32_t Value);
    std::int32_t Get_Left();
    void Set_Left(std::int32_t Value);
    void BringToFront();
    bool Dragging();
    void EndDrag(bool Drop);
    void Hide();
    void Invalidate();
    bool IsRightToLeft();
    void Refresh();
    void Repaint();
    void SendToBack();
    void Show();
    void Update();
    std::int32_t Get_ClientHeight();
    std::int32_t Get_ClientWidth();
    bool Get_ShowHint();
    void Set_ShowHint(bool Value);
    bool Get_Visible();
    void Set_Visible(bool Value);
    QString Get_Hint();
    void Set_Hint(const QString& Value);
    std::shared_ptr<platform::DispatchObject> Get_ClientRect();
    std::int32_t Perform(std::int32_t Msg, std::int32_t WParam, std::int32_t LParam);

    static const platform::MemberTable& Members();
};

class VrnTWinControl : public VrnTControl {
public:
    explicit VrnTWinControl(QObject* Root, const QString& VrnIID = IVrnTWinControlGuid);

    QWidget& GetVrnWinControl() const;
    bool Get_TabStop();
    void Set_TabStop(bool Value);
    bool CanFocus();
    void DisableAlign();
    void EnableAlign();
    bool Focused();
    void Realign();
    void SetFocus();
    void UpdateControlState();
    std::int32_t Get_Handle();
    bool Get_Showing();
    std::int32_t Get_TabOrder();
    void Set_TabOrder(std::int32_t Value);
    std::int32_t Get_ControlCount();
    std::shared_ptr<platform::DispatchObject> Controls(std::int32_t Index);
    void ScrollBy(std::int32_t DeltaX, std::int32_t DeltaY);
    void ScaleBy(std::int32_t M, std::int32_t D);

    static const platform::MemberTable& Members();
};

class VrnTCustomEdit : public VrnTWinControl {
public:
    explicit VrnTCustomEdit(QObject* Root, const QString& VrnIID = IVrnTCustomEditGuid);

    QWidget& GetVrnCustomEdit() const;
    void Clear();
    void ClearSelection();
    void CopyToClipBoard();
    void CutToClipBoard();
    void PasteFromClipBoard();
    void Undo();
    void ClearUndo();
    void SelectAll();
    std::int32_t Get_SelLength();
    void Set_SelLength(std::int32_t Value);
    bool Get_ReadOnly();
    void Set_ReadOnly(bool Value);
    std::int32_t Get_SelStart();
    void Set_SelStart(std::int32_t Value);
    QString Get_SelText();
    void Set_SelText(const QString& Value);
    QString Get_Text();
    void Set_Text(const QString& Value);

    static const platform::MemberTable& Members();
};

class VrnTMemo : public VrnTCustomEdit {
public:
    explicit VrnTMemo(QObject* Root, const QString& VrnIID = IVrnTMemoGuid);

    QWidget& GetVrnMemo() const;
    std::shared_ptr<platform::DispatchObject> Lines();
    bool Get_WordWrap();
    void Set_WordWrap(bool Value);

    static const platform::MemberTable& Members();
};

class VrnTComboBox : public VrnTWinControl {
public:
    explicit VrnTComboBox(QObject* Root, const QString& VrnIID = IVrnTComboBoxGuid);

    QWidget& GetVrnComboBox() const;
    bool Get_AutoCloseUp();
    void Set_AutoCloseUp(bool Value);
    bool Get_AutoComplete();
    void Set_AutoComplete(bool Value);
    bool Get_Sorted();
    void Set_Sorted(bool Value);
    std::int32_t Get_DropDownCount();
    void Set_DropDownCount(std::int32_t Value);
    bool Get_DropDowned();
    void Set_DropDowned(bool Value);
    std::shared_ptr<platform::DispatchObject> Items();
    std::int32_t Get_ItemIndex();
    void Set_ItemIndex(std::int32_t Value);

    static const platform::MemberTable& Members();
};

class VrnTWebBrowser : public VrnTWinControl {
public:
    explicit VrnTWebBrowser(QObject* Root, const QString& VrnIID = IVrnTWebBrowserGuid);

    QWidget& GetVrnWebBrowser() const;
    void Navigate(const QString& URL);
    void SetDisplayHTML(const QString& HTML);
    std::shared_ptr<platform::DispatchObject> Get_Document();

    static const platform::MemberTable& Members();
};

// A list of components that a script walks; it holds them guarded and never frees them.
class VrnComponentList : public core::TBasisAutoIntfObject {
public:
    explicit VrnComponentList(const QList<QObject*>& CmpLst);

    std::int32_t Get_Count();
    std::shared_ptr<platform::DispatchObject> Get_Items(std::int32_t Index);

    static const platform::MemberTable& Members();

private:
    QList<QPointer<QObject>> FCompList;
};

} // namespace scripting

// The framework's own controls in the table of control classes, registered when the library loads.
#include "forms/basis_form.h"
#include "forms/buttons.h"
#include "forms/composite_grid.h"
#include "forms/db_edit.h"
#include "forms/db_number.h"
#include "forms/farsi_input.h"
#include "forms/form_navigator.h"
#include "forms/lookup_button.h"
#include "forms/mask_edit.h"
#include "forms/month_code_edit.h"
#include "forms/radio_group.h"
#include "forms/script_editor.h"
#include "forms/status_bar.h"
#include "forms/tab_sheet.h"
#include "forms/vrn_edit.h"
#include "forms/vrn_form.h"
#include "forms/vrn_label.h"
#include "forms/wait_dialog.h"
#include "platform/ui/control_properties.h"

namespace forms {

namespace {

using platform::Variant;
using platform::ui::ControlClass;
using platform::ui::ControlProperty;

// The cast is unchecked: the object must be an instance of the named control or of a class derived
// from it. That holds as long as a row's functions are called only for objects of that row's meta
// object, so the class named in a row's lambdas must agree with the meta object at its head.
template <typename Control>
const Control& As(const QObject& object)
{
    return static_cast<const Control&>(object);
}

// The writing counterpart. Getters receive a const object and pick the overload above, while
// setters receive a mutable one and pick this, so a getter that tried to call a changing method
// would not compile.
template <typename Control>
Control& As(QObject& object)
{
    return static_cast<Control&>(object);
}

// Builds the rows, each made of a meta object, the class names the control answers to, and its
// properties with a getter and a setter. The control's own name comes first and the more general
// ones follow, as in TVrnMaskEdit, TMaskEdit, TCustomMaskEdit, TCustomEdit; keep that order,
// because wrapper lookup takes the first name that has a registered wrapper. An empty property
// list adds names only.
std::vector<ControlClass> FormControlClasses()
{
    // Where the setter is an empty pair of braces, as for AsFloat and AsInteger, the row offers
    // the value for reading only. ReadOnly is written through an integer, so 0 turns it off and 1
    // or -1 both turn it on.
    return {
        {&TVrnEdit::staticMetaObject,
         {QStringLiteral("TVrnEdit"), QStringLiteral("TCustomMaskEdit"), QStringLiteral("TCustomEdit")},
         {{QStringLiteral("Text"), [](const QObject& o) { return Variant(As<TVrnEdit>(o).Text()); },
           [](QObject& o, const Variant& v) { As<TVrnEdit>(o).SetText(v.ToString()); }},
          {QStringLiteral("ReadOnly"), [](const QObject& o) { return Variant(As<TVrnEdit>(o).ReadOnly()); },
           [](QObject& o, const Variant& v) { As<TVrnEdit>(o).SetReadOnly(v.ToInt() != 0); }},
          {QStringLiteral("AsFloat"), [](const QObject& o) { return Variant(As<TVrnEdit>(o).AsFloat()); }, {}},
          {QStringLiteral("AsInteger"), [](const QObject& o) { return Variant(As<TVrnEdit>(o).AsInteger()); }, {}}}},
        {&TVorelkAyKodu::staticMetaObject,
         {QStringLiteral("TVorelkAyKodu")},
         {{QStringLiteral("Text"), [](const QObject& o) { return Variant(As<TVorelkAyKodu>(o).Text()); },
           [](QObject& o, const Variant& v) { As<TVorelkAyKodu>(o).setText(v.ToString()); }}}},
        {&TVrnMaskEdit::staticMetaObject,
         {QStringLiteral("TVrnMaskEdit"), QStringLiteral("TMaskEdit"), QStringLiteral("TCustomMaskEdit"),
          QStringLiteral("TCustomEdit")},
         {{QStringLiteral("EditMask"), [](const QObject& o) { return Variant(As<TVrnMaskEdit>(o).EditMask()); },
           [](QObject& o, const Variant& v) { As<TVrnMaskEdit>(o).SetEditMask(v.ToString()); }}}},
        {&TDBNEdit::staticMetaObject,
         {QStringLiteral("TDBNEdit"), QStringLiteral("TDBEdit"), QStringLiteral("TCustomMaskEdit"),
          QStringLiteral("TCustomEdit")},
         {}},
        {&TDBNumber::staticMetaObject,
         {QStringLiteral("TDBNumber"), QStringLiteral("TCustomMaskEdit"), QStringLiteral("TCustomEdit")},
         {{QStringLiteral("AsFloat"), [](const QObject& o) { return Variant(As<TDBNumber>(o).AsFloat()); }, {}}}},
        {&TDateInput::staticMetaObject, {QStringLiteral("TDateInput"), QStringLiteral("TMaskEdit")}, {}},
        {&TRadioGroup::staticMetaObject,
         {QStringLiteral("TRadioGroup")},
         {{QStringLiteral("ItemIndex"), [](const QObject& o) { return Variant(As<TRadioGroup>(o).ItemIndex()); },
           [](QObject& o, const Variant& v) { As<TRadioGroup>(o).SetItemIndex(static_cast<int>(v.ToInt())); }},
          {QStringLiteral("Items"),
           [](const QObject& o) { return Variant(As<TRadioGroup>(o).Items().join(QLatin1String("\r\n"))); },
           [](QObject& o, const Variant& v) {
               // Takes the list back in the form in which the getter gives it, as one text with a
               // line break between items.
               QString text = v.ToString();
               // Reduced to a single line feed first, so that both kinds of line break are
               // accepted. "Red\r\nBlue" splits into "Red" and "Blue"; without this step the first
               // item would keep a carriage return at its end.
               text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
               // Splitting an empty text yields one empty string, which would give the group a
               // single blank button, so empty text is turned into an empty list instead. A line
               // break at the end does count: "Red\r\n" gives "Red" and a blank item.
               As<TRadioGroup>(o).SetItems(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
           }}}},
        {&TGroupButton::staticMetaObject, {QStringLiteral("TGroupButton")}, {}},
        {&TVrnBitButton::staticMetaObject, {QStringLiteral("TVrnBitButton"), QStringLiteral("TBitBtn")}, {}},
        {&TVrnSpeedButton::staticMetaObject, {QStringLiteral("TVrnSpeedButton"), QStringLiteral("TSpeedButton")}, {}},
        {&TRehberBtn::staticMetaObject, {QStringLiteral("TRehberBtn")}, {}},
        {&TVrnLabel::staticMetaObject,
         {QStringLiteral("TVrnLabel"), QStringLiteral("TLabel")},
         {{QStringLiteral("Caption"), [](const QObject& o) { return Variant(As<TVrnLabel>(o).Caption()); },
           [](QObject& o, const Variant& v) { As<TVrnLabel>(o).SetCaption(v.ToString()); }}}},
        {&TVrnStatusBar::staticMetaObject, {QStringLiteral("TVrnStatusBar"), QStringLiteral("TStatusBar")}, {}},
        {&TVorelkFormNavigator::staticMetaObject,
         {QStringLiteral("TVorelkFormNavigator"), QStringLiteral("TFrame")},
         {}},
        {&TStrGrid::staticMetaObject, {QStringLiteral("TStrGrid"), QStringLiteral("TStringGrid")}, {}},
        {&TVrnCompGrid::staticMetaObject, {QStringLiteral("TVrnCompGrid")}, {}},
        {&TKWTZXP::staticMetaObject,
         {QStringLiteral("TKWTZXP"), QStringLiteral("TKWTZX")},
         {{QStringLiteral("SourceCode"), [](const QObject& o) { return Variant(As<TKWTZXP>(o).SourceCode()); },
           [](QObject& o, const Variant& v) { As<TKWTZXP>(o).SetSourceCode(v.ToString()); }}}},
        {&TBasisVrnForm::staticMetaObject,
         {QStringLiteral("TBasisVrnForm"), QStringLiteral("TForm")},
         {{QStringLiteral("Caption"), [](const QObject& o) { return Variant(As<TBasisVrnForm>(o).windowTitle()); },
           [](QObject& o, const Variant& v) { As<TBasisVrnForm>(o).setWindowTitle(v.ToString()); }}}},
        {&TTabSheet::staticMetaObject,
         {QStringLiteral("TTabSheet")},
         {{QStringLiteral("Caption"), [](const QObject& o) { return Variant(As<TTabSheet>(o).Caption()); },
           [](QObject& o, const Variant& v) { As<TTabSheet>(o).SetCaption(v.ToString()); }}}},
        {&TVrnForm::staticMetaObject, {QStringLiteral("TVrnForm")}, {}},
        {&TFormChild::staticMetaObject, {QStringLiteral("TFormChild")}, {}},
        {&TWaitDialog::staticMetaObject,
         {QStringLiteral("TWaitDialog"), QStringLiteral("TForm")},
         {{QStringLiteral("Caption"), [](const QObject& o) { return Variant(As<TWaitDialog>(o).Caption()); },
           [](QObject& o, const Variant& v) { As<TWaitDialog>(o).SetCaption(v.ToString()); }}}},
    };
}

// The constant exists for its initialiser, which runs the registration during static
// initialisation, before main or while the library is being loaded. The lambda must therefore not
// rely on objects that other source files build at that stage, since the order between files is
// not fixed.
const bool registered = [] {
    // The loop keeps the returned vector alive until it ends, so its rows can be moved out one by
    // one instead of being copied with all their names and functions.
    for (ControlClass& row : FormControlClasses())
        platform::ui::RegisterControlClass(std::move(row));
    return true;
}();

} // namespace

} // namespace forms

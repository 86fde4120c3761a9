// The module's menu as data: every program and group under Kayıt, in menu order, with its item name, caption,
// message number, image code and the factory that opens its form. Each program's folder supplies its factory.
#pragma once

#include <QString>
#include <optional>
#include <span>

namespace forms {
class TBasGFrmDM;
class TVrnForm;
} // namespace forms

namespace shell {

constexpr int PalsoModulNo = 24;

// Opens a program's form owned by the data module, under module 24 and the program's number.
using FormFactory = forms::TVrnForm* (*)(forms::TBasGFrmDM* owner, int prgNo);

enum class MenuRowKind { Program, Group, Separator };

struct MenuRow {
    MenuRowKind kind;
    // 0 for groups and separators.
    int program;
    // The item's name, for programs ending in "__24__" and the number.
    const char* item;
    // The design-time caption, with its accelerator mark.
    const char* caption;
    // The group the row lies in: empty for Kayıt itself, else the item name of the group.
    const char* group;
    // The caption's message number (negative: common messages); 0 for none.
    int message;
    // A group's fallback image code.
    const char* hint;
    // Null while the program's form is not built; its item then stays disabled.
    FormFactory factory;
};

// All rows under Kayıt, in menu order.
std::span<const MenuRow> PalsoMenuRows();

// The factory in force for a row: one put in its place for a while, else the row's own.
FormFactory MenuFactory(const MenuRow& row);
// Puts another factory in place of a program's for its lifetime: a window that is not a program of the module can
// then be run as that program.
class ScopedMenuFactory {
public:
    ScopedMenuFactory(int program, FormFactory factory);
    ~ScopedMenuFactory();
    ScopedMenuFactory(const ScopedMenuFactory&) = delete;
    ScopedMenuFactory& operator=(const ScopedMenuFactory&) = delete;

private:
    int program_;
    std::optional<FormFactory> previous_;
};

} // namespace shell

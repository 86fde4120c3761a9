/*
 * Builds the menu bar from a fixed table and later fills one of its menus with the programs that
 * the user may view. BuildZubraMenu walks the table once and finds each parent by object name, so
 * the names in the table are what ties the menus together. BuildZXBMenu works on a menu handed to
 * it: it first picks the programs and their groups, then makes the submenus, then the items. A
 * chosen item carries its own copy of the program record to OpenZXBProgram, which calls the entry
 * of the helper library and turns its errors into warnings.
 */
#include "forms/module_menu.h"

#include "core/bridges.h"
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session_binding.h"
#include "core/session_lists.h"
#include "platform/ui/handler_guard.h"

#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace forms {

namespace {

// A row of the table. The name becomes the object name and the parent is found by it, so a
// parent's row must stand before the rows of its items; otherwise BuildZubraMenu would get a null
// parent and dereference it.
struct MenuItem {
    const char* name;
    const char* caption; // "-" is a separator
    const char* parent;  // nullptr: an item of the bar
};

// The family's items, in menu order; a module's own items follow them.
constexpr MenuItem ZubraMenuItems[] = {
    {"Dosya_Mi", "Dosya", nullptr},
    {"MenuAyarla1", "Menu Ayarla", "Dosya_Mi"},
    {"dosya_n1", "-", "Dosya_Mi"},
    {"Cikis_Mi", "Çı&kış", "Dosya_Mi"},
    {"Duzen_Mi", "Dü&zen", nullptr},
    {"Arac", "Araç &Çubukları", "Duzen_Mi"},
    {"mnDuzen", "Düzen", "Arac"},
    {"DBArac", "&Veritabanı", "Arac"},
    {"mnExtra", "Extra", "Arac"},
    {"mnSirketAdi", "Şirket Adı", "Arac"},
    {"ProgArac", "&Programlar", "Arac"},
    {"mnAracla", "Araçlar", nullptr},
    {"mnMakrolar", "Makrolar", "mnAracla"},
    {"mnMakroBaslat", "Makro Başlat", "mnMakrolar"},
    {"mnMakroBitir", "Makro Bitir", "mnMakrolar"},
    {"mnBasGN1", "-", "mnMakrolar"},
    {"mnMakro0", "Makro 0", "mnMakrolar"},
    {"mnMakro1", "Makro 1", "mnMakrolar"},
    {"mnMakro2", "Makro 2", "mnMakrolar"},
    {"mnMakro3", "Makro 3", "mnMakrolar"},
    {"mnMakro4", "Makro 4", "mnMakrolar"},
    {"mnMakro5", "Makro 5", "mnMakrolar"},
    {"mnMakro6", "Makro 6", "mnMakrolar"},
    {"mnMakro7", "Makro 7", "mnMakrolar"},
    {"mnMakro8", "Makro 8", "mnMakrolar"},
    {"mnMakro9", "Makro 9", "mnMakrolar"},
    {"mnBasGFonk", "Fonksiyonlar", "mnAracla"},
    {"mnHizliBakis", "Hızlı Bakış", "mnBasGFonk"},
    {"mnSonDeger", "Son Değer", "mnBasGFonk"},
    {"mnEImza", "E-imza işlemleri", "mnAracla"},
    {"mnSMS", "Vorelk SMS", "mnAracla"},
    {"mnAdresTeknolojisi", "Vorelk konumsal teknolojileri", "mnAracla"},
    {"mnPrepGraphForClipBoard", "Grafik hazırla", "mnAracla"},
    {"ACizgi", "-", "mnAracla"},
    {"mnZantic", "Akıllı Kod Tasarım", "mnAracla"},
    {"mnSCodeMatch", "Akıllı Kod Eşleme", "mnAracla"},
    {"mnSCodeRunTime", "Akıllı Kod Üretme", "mnAracla"},
    {"mnKareKodSeperator", "-", "mnAracla"},
    {"mnKarekodBarkodOkuma", "Karekod Barkod Okuyucu", "mnAracla"},
    {"mnAraCizgi1", "-", "mnAracla"},
    {"mnBasimBilgileri", "Basım bilgileri", "mnAracla"},
    {"mnAraCizgi2", "-", "mnAracla"},
    {"Veritabani_Mi", "&Veritabanı", nullptr},
    {"Menuilk", "İlk Kayıt", "Veritabani_Mi"},
    {"MenuOnceki", "Önceki Kayıt", "Veritabani_Mi"},
    {"MenuSonraki", "Sonraki Kayıt", "Veritabani_Mi"},
    {"MenuSon", "Son kayıt", "Veritabani_Mi"},
    {"MenuEkle", "Kayıt Ekle", "Veritabani_Mi"},
    {"MenuSil", "Kayıt Sil", "Veritabani_Mi"},
    {"MenuKaydet", "Kaydet", "Veritabani_Mi"},
    {"MenuVazgec", "Vazgeç", "Veritabani_Mi"},
    {"Kayit_Mi", "&Kayıt", nullptr},
    {"Islemler_Mi", "&İşlemler", nullptr},
    {"StandartRaporlar_Mi", "&Raporlar", nullptr},
    {"mnUserReports", "Ku&llanıcı raporları", "StandartRaporlar_Mi"},
    {"nmZXB_Mi", "&ZXB Uygulamaları", nullptr},
    {"Pencere_Mi", "&Pencere", nullptr},
    {"YatayDose_Mi", "&Yatayda Döşe", "Pencere_Mi"},
    {"DikeyDose_Mi", "&Dikeyde Döşe", "Pencere_Mi"},
    {"Basamakla_Mi", "&Basamakla", "Pencere_Mi"},
    {"Yardim_Mi", "&Yardım", nullptr},
};

// Items that have items of their own are menus.
bool HasChildren(const char* name)
{
    // Names are compared by content, as equal literals need not share an address.
    for (const MenuItem& item : ZubraMenuItems)
        if (item.parent && qstrcmp(item.parent, name) == 0)
            return true;
    return false;
}

QString Caption(const char* caption)
{
    // The captions hold Turkish letters in UTF-8, so they are decoded before the "&" goes:
    // "Çı&kış" gives "Çıkış".
    return QString::fromUtf8(caption).remove(QLatin1Char('&'));
}

// BuildZXBMenu stores these two numbers in the "imageIndex" property, this one for group submenus
// and the other for program items.
constexpr int GroupImage = 34;
constexpr int ProgramImage = 35;

// Opens a program of the package; a missing entry is the profile library's fault, an error inside it a warning.
void OpenZXBProgram(const core::TZXBProgramlari& program)
{
    const QString path = core::ZubraDBDLLPath();
    const std::function<void(core::DataGlobalRef, const core::TZXBProgramlari&, std::int32_t)>* entry = nullptr;
    // A warning from the lookup is swallowed and leaves entry null, so a failed lookup and a null
    // result both end in the one message below.
    try {
        entry = core::HelperDLLProc(core::HelperSlot::ZubraDB, path, core::ZXBNesneCagirEntry);
    } catch (const core::EVorelkWarning&) {
    }
    if (!entry)
        throw core::EVorelkWarning(path.left(path.size() - core::ZubraDBLibrary.size()) +
                                   QStringLiteral("ZubraDB.DLL dosyası geçersiz."));
    // The same slot and path as in the lookup, so that the call is made on the library the entry
    // came from.
    const auto library = core::HelperDLL(core::HelperSlot::ZubraDB, path);
    core::CallDLLEntry(
        library,
        [entry](const core::TZXBProgramlari& record) {
            try {
                (*entry)(core::GetDataGlobal(), record, 0);
            } catch (const core::EVorelkWarning&) {
                // This handler stands before the general one so that a warning passes on
                // unchanged.
                throw;
            } catch (const std::exception& error) {
                // The framework's own exceptions give their text through Message(); for others
                // what() is read as UTF-8. An exception not derived from std::exception is not
                // caught here.
                const auto* own = dynamic_cast<const platform::Exception*>(&error);
                throw core::EVorelkWarning(own ? own->Message() : QString::fromUtf8(error.what()));
            }
        },
        program);
}

} // namespace

QMenuBar* BuildZubraMenu()
{
    auto* bar = new QMenuBar();
    bar->setObjectName(QStringLiteral("ZubraMenu"));
    // findChild searches the whole tree under the bar, so a nested parent such as "mnMakrolar"
    // inside "mnAracla" is found too. An item of the bar gets a null parent.
    const auto menuOf = [bar](const char* parent) -> QMenu* {
        return parent ? bar->findChild<QMenu*>(QLatin1String(parent)) : nullptr;
    };
    for (const MenuItem& item : ZubraMenuItems) {
        QMenu* parent = menuOf(item.parent);
        if (qstrcmp(item.caption, "-") == 0) {
            QAction* separator = parent->addSeparator();
            separator->setObjectName(QLatin1String(item.name));
            continue;
        }
        // An item of the bar becomes a menu even without items in the table, as "Kayit_Mi" does,
        // so that items can be added to it later.
        if (HasChildren(item.name) || !item.parent) {
            QMenu* menu = parent ? parent->addMenu(Caption(item.caption)) : bar->addMenu(Caption(item.caption));
            menu->setObjectName(QLatin1String(item.name));
            // The menu and its action share the name, so a search for either type finds it.
            menu->menuAction()->setObjectName(QLatin1String(item.name));
            continue;
        }
        QAction* action = parent->addAction(Caption(item.caption));
        action->setObjectName(QLatin1String(item.name));
    }
    // The menu stays in the bar while hidden; BuildZXBMenu shows it once it has something to put
    // there.
    if (QMenu* zxb = menuOf("nmZXB_Mi"))
        zxb->menuAction()->setVisible(false);
    return bar;
}

void BuildZXBMenu(QMenu& zxbMenu, const core::TZXBPrgObj& programs, int module, const ViewRight& mayView)
{
    // This holds addresses of the package's items, so get_Items has to return references that stay
    // valid until the last loop has run.
    std::vector<const core::TZXBProgramlari*> chosen;
    QStringList groups;
    for (int index = 0; index < programs.Count(); ++index) {
        const core::TZXBProgramlari& program = programs.get_Items(index);
        // Only programs of type nntEkran pass, and ModulNo -1 means every module: for module 3,
        // programs with 3 or -1 are kept and one with 5 is left out.
        if (program.NesneTipi != core::TZXBNesneTipi::nntEkran || (program.ModulNo != module && program.ModulNo != -1))
            continue;
        if (!mayView(programs.ZXBModulNo(), program.ProgNo))
            continue;
        chosen.push_back(&program);
        // Group names are compared trimmed, so "Stok" and "Stok " make one group. The groups keep
        // the order in which they are first met.
        if (!groups.contains(program.GrupAdi.trimmed()))
            groups << program.GrupAdi.trimmed();
    }
    // Without a program the function leaves the menu as it found it, which is hidden after
    // BuildZubraMenu.
    if (chosen.empty())
        return;
    zxbMenu.menuAction()->setVisible(true);
    // groupMenus runs parallel to groups: the menu at an index belongs to the name at the same
    // index. Both branches of the loop must add one entry, or later groups would get the wrong
    // menu.
    std::vector<QMenu*> groupMenus;
    for (const QString& group : groups) {
        if (group.isEmpty()) {
            // Programs without a group name go straight into the ZXB menu.
            groupMenus.push_back(&zxbMenu);
            continue;
        }
        QMenu* sub = zxbMenu.addMenu(group);
        sub->menuAction()->setProperty("imageIndex", GroupImage);
        groupMenus.push_back(sub);
    }
    for (const core::TZXBProgramlari* program : chosen) {
        // The name must be trimmed as it was when the groups were collected; an unmatched name
        // would give index -1.
        QMenu* menu = groupMenus[static_cast<std::size_t>(groups.indexOf(program->GrupAdi.trimmed()))];
        QAction* item = menu->addAction(program->Baslik.isEmpty() ? program->NesneKod : program->Baslik);
        // Package 7 and program 12 give the object name "ZXB__7__12".
        item->setObjectName(QStringLiteral("ZXB__%1__%2").arg(programs.ZXBModulNo()).arg(program->ProgNo));
        item->setProperty("imageIndex", ProgramImage);
        // The click comes long after this function has returned, so the handler captures a copy of
        // the record and does not depend on the package list.
        const core::TZXBProgramlari record = *program;
        QObject::connect(item, &QAction::triggered, item,
                         [record] { platform::ui::Guarded([&record] { OpenZXBProgram(record); }); });
    }
}

} // namespace forms

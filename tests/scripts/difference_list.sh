#!/usr/bin/env bash
# `palso run 15 --report`: the customer difference list waits for its worker and writes the list to the file, its
# amounts as the window shows them: the user's two decimals, Turkish separators.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"

"$palso" --data "$data" init ornek --year 2024 --sample >/dev/null 2>&1
"$palso" --data "$data" init hedef --year 2025 >/dev/null 2>&1
"$palso" --data "$data" --company HEDEF sql >/dev/null <<'SQL'
INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('120-01', 'Alıcılar', 'M');
INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD) VALUES ('C1', 'Birinci Cari', '120-01');
INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) VALUES ('C1', 1234.5, 0, 0, 1);
INSERT INTO TBLMUHMAS (AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES (1, '000000000000001', 'A', 0);
INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
    VALUES (1, '000000000000001', 1, '120-01', '2025-01-01', '1', 1134.5, 0);
SQL

status=$(timeout 120 "$palso" --data "$data" --company ORNEK run 15 --set PalsoSirket=hedef \
    --report "$data/list.txt" >"$data/out" 2>"$data/err"; echo $?) || true
[[ $status == 0 ]] || fail "run 15: status $status: $(cat "$data/err")"
grep -qP '^C1\tBirinci Cari\t120-01\t' "$data/list.txt" || fail "run 15: no difference row: $(cat "$data/list.txt")"
grep -qP '^C1\t.*\t1\.234,50\t0,00\t1\.234,50\t1\.134,50\t0,00\t1\.134,50\t100,00\t0\r?$' "$data/list.txt" ||
    fail "run 15: the amounts are not as shown: $(cat "$data/list.txt")"

# Each kind of file opens in a reader of its own with the list's title and the row as the window shows it.
title='Cari-Muhasebe Fark Listesi: ORNEK - HEDEF'
for kind in xlsx html pdf; do
    status=$(timeout 120 "$palso" --data "$data" --company ORNEK run 15 --set PalsoSirket=hedef \
        --report "$data/list.$kind" >"$data/out" 2>"$data/err"; echo $?) || true
    [[ $status == 0 ]] || fail "run 15 to $kind: status $status: $(cat "$data/err")"
done
row=$(grep -P '^C1\t' "$data/list.txt" | tr -d '\r')
/usr/bin/python3 - "$data" "$title" "$row" <<'PYTHON' || fail "the saved lists differ from the window"
import html.parser, subprocess, sys
import openpyxl

folder, title, row = sys.argv[1], sys.argv[2], sys.argv[3].split("\t")
def number(text):
    return float(text.replace(".", "").replace(",", "."))
def same(cells, where):
    cells = [c.strip() for c in cells]
    if len(cells) < len(row):
        sys.exit(f"{where}: the row {cells} is shorter than the window's {row}")
    for shown, saved in zip(row, cells):
        if shown != saved and not (saved and number(shown) == float(saved.replace(",", ""))):
            sys.exit(f"{where}: {saved!r} where the window shows {shown!r}: {cells}")

book = openpyxl.load_workbook(f"{folder}/list.xlsx")
sheet = book.worksheets[0]
if sheet.title != title.split(":")[0]:
    sys.exit(f"xlsx: the sheet is named {sheet.title!r}")
rows = [["" if v is None else str(v) for v in r] for r in sheet.iter_rows(values_only=True)]
same(next(r for r in rows if r and r[0] == "C1"), "xlsx")

class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.title, self.rows, self.where = "", [], None
    def handle_starttag(self, tag, attrs):
        if tag == "title":
            self.where = "title"
        elif tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.rows[-1].append("")
            self.where = "cell"
    def handle_endtag(self, tag):
        if tag in ("title", "td", "th"):
            self.where = None
    def handle_data(self, data):
        if self.where == "title":
            self.title += data
        elif self.where == "cell":
            self.rows[-1][-1] += data
page = Page()
page.feed(open(f"{folder}/list.html", encoding="utf-8").read())
if page.title != title:
    sys.exit(f"html: the title is {page.title!r}")
found = [r for r in page.rows if r and r[0].strip() == "C1"]
if not found or [c.strip() for c in found[0][:len(row)]] != row:
    sys.exit(f"html: the row is {found} where the window shows {row}")

text = subprocess.run(["pdftotext", "-layout", f"{folder}/list.pdf", "-"], capture_output=True, text=True,
                      check=True).stdout
if title.split(":")[0] not in text or "ORNEK - HEDEF" not in text or "Sayfa 1 / 1" not in text:
    sys.exit(f"pdf: no title, companies or page number in: {text[:400]}")
line = next((l for l in text.splitlines() if l.strip().startswith("C1 ")), "")
if line.split() != " ".join(row).split():
    sys.exit(f"pdf: the row is {line!r} where the window shows {row}")
PYTHON
exit 0

#!/usr/bin/env bash
# What palso tells a user who goes wrong, in Turkish and in English: the words on standard error, the exit status,
# and that nothing meant for a programmer shows (the debugger's lines, the forms' inner controls, another
# language's words).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/palso_script.bash"
"$palso" --data "$data" init ornek --year 2026 --sample >/dev/null 2>&1

# check LANGUAGE STATUS EXPECTED FORBIDDEN WORDS...: runs palso with the words in the language; standard error
# holds each line of EXPECTED (lines separated by "|") and no line matching FORBIDDEN (an extended regular
# expression; empty: none).
check() {
    local language=$1 status=$2 expected=$3 forbidden=$4 got line
    shift 4
    got=$(status_of --language "$language" "$@" </dev/null)
    [[ $got == "$status" ]] || fail "palso $language $*: status $got, not $status: $(cat "$data/err")"
    IFS='|' read -ra lines <<<"$expected"
    for line in "${lines[@]}"; do
        grep -qF -- "$line" "$data/err" || fail "palso $language $*: no [$line] in:"$'\n'"$(cat "$data/err")"
    done
    if [[ -n $forbidden ]] && grep -qE -- "$forbidden" "$data/err"; then
        fail "palso $language $*: [$forbidden] in:"$'\n'"$(cat "$data/err")"
    fi
}

# A program that is not on the menu: the message, no debug line.
check tr 1 'Program 99 bu menüde yok: kurulu değil ya da bu kullanıcıya açılmamış.|palso: program 99 açılmadı' \
    'MenuItem|did not' --company ORNEK run 99
check en 1 'Program 99 is not on this menu: it is not installed, or not open to this user.|palso: program 99 did not open' \
    'MenuItem|açılmadı' --company ORNEK run 99
# A control the program lacks: the controls a user can change, with their captions.
check tr 2 'palso: programda değiştirilebilen bir Foo denetimi yok; değiştirilebilenler: |PzvSir (Palso Şirketi), Yil (Kapanan Yıl)' \
    'BilgiGrp|CikBtn|OkBtn|Hata|ScrollLeftButton' --company ORNEK run 1 --set Foo=1
check en 2 "palso: the program has no control Foo that can be changed; those that can: |PzvSir (Transfer Company), Yil (Year to close)" \
    'BilgiGrp|CikBtn|OkBtn|Hata|ScrollLeftButton|Kapanan' --company ORNEK run 1 --set Foo=1
# A value the control refuses: the control's own reason.
check tr 1 'Palso yılı bir tam sayı olmalıdır.|palso: Yil (Kapanan Yıl), abc değerini kabul etmedi' 'refused' \
    --company ORNEK run 1 --set Yil=abc
check en 1 'The transfer year must be a whole number.|palso: Yil (Year to close) refused abc' 'kabul' \
    --company ORNEK run 1 --set Yil=abc
# A question answered No as the program opens.
check tr 1 ' -> Hayır|palso: program 2 açılırken bir soru sordu ve Hayır yanıtını aldı; --yes soruları Evet ile yanıtlar' \
    'did not open| -> No' --company ORNEK run 2
check en 1 ' -> No|palso: program 2 asked a question as it opened and was answered No; --yes answers Yes' \
    'did not open|Hayır' --company ORNEK run 2
# The company itself as its own next year.
check tr 1 'ORNEK bu şirketin kendisi: yeni yılın şirketine başka bir ad verin, örneğin ORNEK2027.|palso: çalışma reddedildi' \
    'başka bir şirketin|refused' --company ORNEK run 1 --set PzvSir=ornek --yes
check en 1 "ORNEK is this company itself: give the new year's company another name, such as ORNEK2027.|palso: the run was refused" \
    'another company|reddedildi' --company ORNEK run 1 --set PzvSir=ornek --yes
# A company name with letters outside A to Z.
check tr 1 'palso: şirket: Şirket adında geçersiz karakter: "Ş". Şirket adında yalnız A-Z harfleri ve rakamlar olabilir' \
    'unknown company' --company şirket list
check en 1 'palso: şirket: Invalid character in the company name: "Ş". A company name holds only the letters A to Z and digits' \
    'unknown company|Şirket adında' --company şirket list
# Wrong words after run, before any login.
check tr 2 'palso: --set bir program numarasından önce geliyor' 'comes before' --company ORNEK run --set Yil=1 1
check en 2 'palso: --set comes before any program number' 'önce' --company ORNEK run --set Yil=1 1
# A report file of a kind no report window writes names the kinds, .xls with its workbook.
check tr 2 'palso: --report .xlsx, .xls (bir xlsx kitabı alır), .vts, .txt, .html, .htm ya da .pdf ile biten bir dosya alır, l.doc değil' \
    '' --company ORNEK run 15 --report l.doc
check en 2 'palso: --report takes a file ending in .xlsx, .xls (which receives an xlsx workbook), .vts, .txt, .html, .htm or .pdf, not l.doc' \
    '' --company ORNEK run 15 --report l.doc

# The help of run says what an .xls file receives.
"$palso" run --help | grep -qF '.xlsx (recommended), .xls (receives an xlsx workbook under that name)' ||
    fail "run --help: $("$palso" run --help)"

# A NUL in sql's input names its line.
for language in tr en; do
    set +e
    printf "SELECT 1\nGO\nSELECT 'a\0b'\n" | "$palso" --data "$data" --language $language --company ORNEK sql >/dev/null 2>"$data/err"
    status=$?
    set -e
    expected=$([[ $language == tr ]] && echo 'palso: betiğin 3. satırında bir NUL karakteri var; T-SQL metni NUL içeremez' ||
        echo 'palso: line 3 of the script holds a NUL character, which no T-SQL text may hold')
    [[ $status == 1 && $(cat "$data/err") == "$expected" ]] || fail "sql with a NUL in $language: $status $(cat "$data/err")"
done
exit 0

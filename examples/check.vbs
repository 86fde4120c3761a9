' Lists the accounts of the chart of accounts whose code begins with Kod, each with its name and its balance
' (debit less credit over the year's voucher lines), and how many there are:
'     palso --company ORNEK script examples/check.vbs --set Kod=120
' Kod comes from --set as a text; a quote in it is doubled, so that it stays a text in the statement.
Set q = VorelkCore.VrnLibDB.GetNewQuery
q.SQLText = "SELECT P.HESAP_KODU, P.HS_ADI, " & _
    "COALESCE(SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE -F.TUTAR END), 0) " & _
    "FROM MUPLAN P LEFT JOIN MUHFIS F ON F.HES_KOD = P.HESAP_KODU " & _
    "WHERE P.HESAP_KODU LIKE '" & Replace(Kod, "'", "''") & "%' " & _
    "GROUP BY P.HESAP_KODU, P.HS_ADI ORDER BY P.HESAP_KODU"
q.Open
Count = 0
Do While Not q.Eof
    Console.WriteLine q.Fields(0).AsString & vbTab & q.Fields(1).AsString & vbTab & FormatNumber(q.Fields(2).AsFloat, 2)
    Count = Count + 1
    q.Next
Loop
Console.WriteLine VorelkCore.VrnLibSession.SirketAdi & ": " & Count & " accounts beginning with " & Kod

-- Cards of the sample company, 20 x K stocks and 20 x K customers and suppliers, with the 2 x K ledger
-- accounts that group the customers (K buyer and K supplier accounts). Names are put together from short
-- lists, so every run gives the same cards. Expects #SAYI (N = 1, 2, ...) from the caller.
-- Odd stocks are kept at the head office (depot 1), even ones in Ankara (depot 2). Odd customers are buyers,
-- even ones suppliers; numbers ending in 1 buy in dollars, in 2 sell in euros; every fourth buyer is kept by
-- open items. Products 7, 8, 19 and 20 of each twenty are power tools with serial numbers.

CREATE PROCEDURE ZQK_ORNEK_KARTLAR @YIL INT, @OLCEK INT
AS
BEGIN
    SET NOCOUNT ON
    DECLARE @BAS DATETIME
    SET @BAS = CAST(CAST(@YIL AS VARCHAR(4)) + '0101' AS DATETIME)
    CREATE TABLE #URUN (U INT NOT NULL PRIMARY KEY, AD VARCHAR(60) NOT NULL, BIRIM VARCHAR(3) NOT NULL,
                        FIYAT DECIMAL(28,8) NOT NULL, SERI CHAR(1) NOT NULL, DETAY SMALLINT NOT NULL)
    INSERT INTO #URUN (U, AD, BIRIM, FIYAT, SERI, DETAY)
    SELECT 1, 'Çelik Vida M8x40', 'AD', 2.50, 'H', 1
    UNION ALL SELECT 2, 'Altıgen Somun M10', 'AD', 1.20, 'H', 1
    UNION ALL SELECT 3, 'Bakır Kablo 2,5 mm²', 'MT', 18.00, 'H', 1
    UNION ALL SELECT 4, 'PVC Atık Su Borusu 50 mm', 'MT', 45.00, 'H', 1
    UNION ALL SELECT 5, 'İç Cephe Boyası 15 L', 'AD', 1250.00, 'H', 1
    UNION ALL SELECT 6, 'Dış Cephe Boyası 7,5 L', 'AD', 980.00, 'H', 1
    UNION ALL SELECT 7, 'Darbeli Matkap 750 W', 'AD', 2450.00, 'E', 2
    UNION ALL SELECT 8, 'Avuç Taşlama 1200 W', 'AD', 1890.00, 'E', 2
    UNION ALL SELECT 9, 'Şerit Metre 5 m', 'AD', 140.00, 'H', 1
    UNION ALL SELECT 10, 'Su Terazisi 60 cm', 'AD', 320.00, 'H', 1
    UNION ALL SELECT 11, 'Seramik Yapıştırıcısı 25 kg', 'TRB', 210.00, 'H', 1
    UNION ALL SELECT 12, 'Saten Alçı 25 kg', 'TRB', 165.00, 'H', 1
    UNION ALL SELECT 13, 'Nitril İş Eldiveni', 'CFT', 35.00, 'H', 1
    UNION ALL SELECT 14, 'Baret', 'AD', 190.00, 'H', 1
    UNION ALL SELECT 15, 'LED Ampul 9 W', 'AD', 55.00, 'H', 1
    UNION ALL SELECT 16, 'Topraklı Priz', 'AD', 85.00, 'H', 1
    UNION ALL SELECT 17, 'Küresel Vana 1/2"', 'AD', 240.00, 'H', 1
    UNION ALL SELECT 18, 'Silikon Mastik 280 ml', 'AD', 95.00, 'H', 1
    UNION ALL SELECT 19, 'Akülü Vidalama 18 V', 'AD', 3650.00, 'E', 2
    UNION ALL SELECT 20, 'Lazer Metre 40 m', 'AD', 1750.00, 'E', 2
    CREATE TABLE #CESIT (V INT NOT NULL PRIMARY KEY, AD VARCHAR(20) NOT NULL)
    INSERT INTO #CESIT (V, AD)
    SELECT 0, '' UNION ALL SELECT 1, ' Ekonomik' UNION ALL SELECT 2, ' Profesyonel' UNION ALL SELECT 3, ' Beyaz'
    UNION ALL SELECT 4, ' Gri' UNION ALL SELECT 5, ' Siyah' UNION ALL SELECT 6, ' Paslanmaz'
    UNION ALL SELECT 7, ' Galvaniz' UNION ALL SELECT 8, ' Endüstriyel' UNION ALL SELECT 9, ' Mini'

    INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, GRUP_KODU, OLCU_BR1, KDV_ORANI, ALIS_FIAT1, SATIS_FIAT1, SATIS_FIAT2,
                            DOV_ALIS_FIAT, DOV_TUR, MUH_DETAYKODU, GIRIS_SERI, CIKIS_SERI, DEPO_KODU, ISLETME_KODU,
                            KAYITYAPANKUL, KAYITTARIHI)
    SELECT 'ST' + RIGHT('000000' + CAST(S.N AS VARCHAR(6)), 6),
           U.AD + C.AD + CASE WHEN S.N > 200 THEN ' S' + CAST((S.N - 1) / 200 AS VARCHAR(6)) ELSE '' END,
           CASE U.DETAY WHEN 1 THEN 'HRD' ELSE 'ELA' END, U.BIRIM, 20,
           ROUND(U.FIYAT * 0.8 * (1 + C.V * 0.05), 2), ROUND(U.FIYAT * (1 + C.V * 0.05), 2),
           ROUND(U.FIYAT * 0.95 * (1 + C.V * 0.05), 2),
           CASE U.DETAY WHEN 2 THEN ROUND(U.FIYAT * 0.8 * (1 + C.V * 0.05) / 30, 2) ELSE 0 END,
           CASE U.DETAY WHEN 2 THEN 1 ELSE 0 END, U.DETAY, U.SERI, U.SERI, 2 - S.N % 2, 0, 'YONETICI', @BAS
    FROM #SAYI S
    INNER JOIN #URUN U ON (U.U = (S.N - 1) % 20 + 1)
    INNER JOIN #CESIT C ON (C.V = ((S.N - 1) / 20) % 10)
    WHERE S.N <= 20 * @OLCEK

    INSERT INTO TBLSTSABITEK (STOK_KODU, TUR, MGRUP, BIRIM_MALIYET, SON_SATAL_FIAT)
    SELECT STOK_KODU, 'T', GRUP_KODU, ALIS_FIAT1, SATIS_FIAT1 FROM TBLSTSABIT
    INSERT INTO TBLSTGRUP (GRUP_KOD, GRUP_ISIM) SELECT 'HRD', 'Hırdavat' UNION ALL SELECT 'ELA', 'El Aletleri'
    INSERT INTO TBLCAGRUP (GRUP_KOD, GRUP_ISIM) SELECT 'ALICI', 'Alıcılar' UNION ALL SELECT 'SATICI', 'Satıcılar'
    INSERT INTO TBLMALIGRUP (GRUPKOD, GRUPISIM, MAMULHESKOD, YARIMAMULHESKOD)
    SELECT 'HRD', 'Hırdavat', '153-01-001', '153-01-001' UNION ALL SELECT 'ELA', 'El Aletleri', '153-01-002', '153-01-002'

    -- A price list for the first products: sales prices of the year, valid in every branch.
    INSERT INTO TBLSTOKFIAT (STOKKODU, A_S, FIYATGRUBU, BASTAR, SUBE_KODU, FIYAT1, FIYAT2)
    SELECT STOK_KODU, 'S', 'PERAKEND', @BAS, -1, SATIS_FIAT1, SATIS_FIAT2
    FROM TBLSTSABIT WHERE STOK_KODU <= 'ST000020'

    -- Customer group accounts: 120-gg-nnn for buyers and 320-gg-nnn for suppliers, at most 999 under each gg.
    INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM)
    SELECT DISTINCT A.ANA + '-' + RIGHT('0' + CAST((S.N - 1) / 999 + 1 AS VARCHAR(2)), 2), A.GRUP, 'A'
    FROM #SAYI S CROSS JOIN (SELECT '120' ANA, 'Yurt İçi Alıcılar' GRUP UNION ALL SELECT '320', 'Yurt İçi Satıcılar') A
    WHERE S.N <= @OLCEK
    INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM)
    SELECT A.ANA + '-' + RIGHT('0' + CAST((S.N - 1) / 999 + 1 AS VARCHAR(2)), 2) + '-'
               + RIGHT('00' + CAST((S.N - 1) % 999 + 1 AS VARCHAR(3)), 3),
           A.GRUP + ' ' + CAST(S.N AS VARCHAR(6)), 'M'
    FROM #SAYI S CROSS JOIN (SELECT '120' ANA, 'Alıcılar Grubu' GRUP UNION ALL SELECT '320', 'Satıcılar Grubu') A
    WHERE S.N <= @OLCEK

    CREATE TABLE #AD1 (I INT NOT NULL PRIMARY KEY, AD VARCHAR(20) NOT NULL)
    INSERT INTO #AD1 (I, AD)
    SELECT 0, 'Akdeniz' UNION ALL SELECT 1, 'Başkent' UNION ALL SELECT 2, 'Çınar' UNION ALL SELECT 3, 'Doğan'
    UNION ALL SELECT 4, 'Ege' UNION ALL SELECT 5, 'Fırat' UNION ALL SELECT 6, 'Gökkuşağı' UNION ALL SELECT 7, 'Harman'
    UNION ALL SELECT 8, 'Ilgaz' UNION ALL SELECT 9, 'Kardelen' UNION ALL SELECT 10, 'Lale' UNION ALL SELECT 11, 'Meriç'
    UNION ALL SELECT 12, 'Nergis' UNION ALL SELECT 13, 'Oltu' UNION ALL SELECT 14, 'Palandöken'
    UNION ALL SELECT 15, 'Sakarya' UNION ALL SELECT 16, 'Şimşek' UNION ALL SELECT 17, 'Toros' UNION ALL SELECT 18, 'Uludağ'
    UNION ALL SELECT 19, 'Vadi' UNION ALL SELECT 20, 'Yıldız' UNION ALL SELECT 21, 'Zafer' UNION ALL SELECT 22, 'Özkaya'
    UNION ALL SELECT 23, 'Güneşli' UNION ALL SELECT 24, 'Çamlıca'
    CREATE TABLE #AD2 (I INT NOT NULL PRIMARY KEY, AD VARCHAR(20) NOT NULL)
    INSERT INTO #AD2 (I, AD)
    SELECT 0, 'Yapı' UNION ALL SELECT 1, 'İnşaat' UNION ALL SELECT 2, 'Hırdavat' UNION ALL SELECT 3, 'Elektrik'
    UNION ALL SELECT 4, 'Tesisat' UNION ALL SELECT 5, 'Mimarlık' UNION ALL SELECT 6, 'Dekorasyon'
    UNION ALL SELECT 7, 'Boya' UNION ALL SELECT 8, 'Makina' UNION ALL SELECT 9, 'Nalbur'
    CREATE TABLE #UNVAN (I INT NOT NULL PRIMARY KEY, AD VARCHAR(30) NOT NULL)
    INSERT INTO #UNVAN (I, AD)
    SELECT 0, 'Ltd. Şti.' UNION ALL SELECT 1, 'A.Ş.' UNION ALL SELECT 2, 'Tic. Ltd. Şti.'
    UNION ALL SELECT 3, 'San. ve Tic. A.Ş.'
    CREATE TABLE #IL (I INT NOT NULL PRIMARY KEY, AD VARCHAR(20) NOT NULL)
    INSERT INTO #IL (I, AD)
    SELECT 0, 'İSTANBUL' UNION ALL SELECT 1, 'ANKARA' UNION ALL SELECT 2, 'İZMİR' UNION ALL SELECT 3, 'BURSA'
    UNION ALL SELECT 4, 'KOCAELİ' UNION ALL SELECT 5, 'KONYA' UNION ALL SELECT 6, 'ESKİŞEHİR'
    UNION ALL SELECT 7, 'KAYSERİ' UNION ALL SELECT 8, 'SAMSUN' UNION ALL SELECT 9, 'ANTALYA'
    UNION ALL SELECT 10, 'DENİZLİ' UNION ALL SELECT 11, 'TRABZON' UNION ALL SELECT 12, 'SAKARYA'

    INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, CARI_TIP, M_KOD, GRUP_KODU, HESAPTUTMASEKLI, DOVIZLIMI, DOVIZ_TIPI,
                            PLASIYER_KODU, VADE_GUNU, VERGI_NUMARASI, CARI_IL, RISK_SINIRI, SUBE_KODU, ISLETME_KODU,
                            KAYITYAPANKUL, KAYITTARIHI)
    SELECT CASE S.N % 2 WHEN 1 THEN 'M' ELSE 'T' END + RIGHT('000000' + CAST(S.N AS VARCHAR(6)), 6),
           A1.AD + ' ' + A2.AD + ' ' + U.AD + CASE WHEN S.N > 1000 THEN ' (' + CAST(S.N / 1000 AS VARCHAR(6)) + ')' ELSE '' END,
           CASE S.N % 2 WHEN 1 THEN 'A' ELSE 'S' END,
           CASE S.N % 2 WHEN 1 THEN '120' ELSE '320' END + '-'
               + RIGHT('0' + CAST(((S.N - 1) / 2 % @OLCEK) / 999 + 1 AS VARCHAR(2)), 2) + '-'
               + RIGHT('00' + CAST(((S.N - 1) / 2 % @OLCEK) % 999 + 1 AS VARCHAR(3)), 3),
           CASE S.N % 2 WHEN 1 THEN 'ALICI' ELSE 'SATICI' END,
           CASE WHEN S.N % 4 = 3 THEN 'K' ELSE 'B' END,
           CASE WHEN S.N % 10 IN (1, 2) THEN 'E' ELSE 'H' END,
           CASE S.N % 10 WHEN 1 THEN 1 WHEN 2 THEN 2 ELSE 0 END,
           CASE S.N % 2 WHEN 1 THEN 'PL0' + CAST(S.N % 3 + 1 AS VARCHAR(1)) ELSE NULL END,
           CASE S.N % 2 WHEN 1 THEN 30 ELSE 60 END,
           RIGHT('0000000000' + CAST(1000000000 + S.N * 7919 AS VARCHAR(10)), 10), I.AD,
           CASE S.N % 2 WHEN 1 THEN 250000 ELSE 0 END, 0, 0, 'YONETICI', @BAS
    FROM #SAYI S
    INNER JOIN #AD1 A1 ON (A1.I = (S.N - 1) % 25)
    INNER JOIN #AD2 A2 ON (A2.I = ((S.N - 1) / 25) % 10)
    INNER JOIN #UNVAN U ON (U.I = ((S.N - 1) / 250) % 4)
    INNER JOIN #IL I ON (I.I = (S.N * 7) % 13)
    WHERE S.N <= 20 * @OLCEK

    INSERT INTO TBLCASABITEK (CARI_KOD, RISK_LIMITI, EMAIL)
    SELECT CARI_KOD, RISK_SINIRI, LOWER(CARI_KOD) + '@ornekfirma.com.tr' FROM TBLCASABIT

    DROP TABLE #IL
    DROP TABLE #UNVAN
    DROP TABLE #AD2
    DROP TABLE #AD1
    DROP TABLE #CESIT
    DROP TABLE #URUN
END
GO

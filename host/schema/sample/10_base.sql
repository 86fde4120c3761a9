-- The sample company, a hardware and building-supplies trader with a head office in İstanbul and a branch in
-- Ankara: its branches and depots, parameters, users, currencies and daily rates, the uniform chart of
-- accounts with the accounting detail codes of its stocks, projects, salespeople and banks.
-- Everything here is fixed data; the scaled part comes from the procedures of the later files.

CREATE PROCEDURE ZQK_ORNEK_TEMEL @YIL INT
AS
BEGIN
    SET NOCOUNT ON
    DECLARE @BAS DATETIME
    SET @BAS = CAST(CAST(@YIL AS VARCHAR(4)) + '0101' AS DATETIME)

    -- The company was set up empty (ZQK_SIRKETKUR): head office branch 0, its parameter rows, the administrator.
    UPDATE TBLISLETMELER SET ISLETME_ADI = 'Anadolu Yapı Market Tic. A.Ş.'
    UPDATE TBLSUBELER SET UNVAN = 'Merkez - İstanbul', VNO = '0680412397', ADRES = 'Atatürk Cad. No:14 Kartal', IL = 'İSTANBUL'
    INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN, MERKEZMI, AKTIF, VNO, ADRES, IL)
    VALUES (1, 0, 'Ankara Şubesi', 'H', 'E', '0680412397', 'Gazi Mustafa Kemal Bulv. No:88 Çankaya', 'ANKARA')

    -- Both branches track depots, projects, serial numbers, salespeople and currencies; the company
    -- currency is the US dollar and rates are read as buying rates.
    UPDATE TBLPARAM
    SET LOCAL_DEPO = 'E', DOVIZ_TAKIBI = 'E', DOVIZ_CEVRIM = 1, FIRMA_DOV_TIPI = 1, PLASIYER_VAR = 'E',
        YEDEK11 = 'E', YEDEK12 = 'E', YEDEK6 = 'TL', YEDEK7 = 'Kr', YEDEK33 = 2, KAC_KDV = 3,
        KDV_ORAN_1 = 1, KDV_ORAN_2 = 10, KDV_ORAN_3 = 20, YUVARLAMA_KODU = '659-01-001'
    INSERT INTO TBLPARAM (SUBE_KODU, ISLETME_KODU, LOCAL_DEPO, DOVIZ_TAKIBI, DOVIZ_CEVRIM, FIRMA_DOV_TIPI, PLASIYER_VAR,
                          HES_SEV_SAB, HS_SEV, SEVIYELER1, SEVIYELER2, SEVIYELER3, YEDEK11, YEDEK12, YEDEK6, YEDEK7,
                          YEDEK33, KAC_KDV, KDV_ORAN_1, KDV_ORAN_2, KDV_ORAN_3, YUVARLAMA_KODU)
    SELECT 1, ISLETME_KODU, LOCAL_DEPO, DOVIZ_TAKIBI, DOVIZ_CEVRIM, FIRMA_DOV_TIPI, PLASIYER_VAR, HES_SEV_SAB, HS_SEV,
           SEVIYELER1, SEVIYELER2, SEVIYELER3, YEDEK11, YEDEK12, YEDEK6, YEDEK7, YEDEK33, KAC_KDV, KDV_ORAN_1,
           KDV_ORAN_2, KDV_ORAN_3, YUVARLAMA_KODU
    FROM TBLPARAM WHERE SUBE_KODU = 0
    INSERT INTO TBLSFATUPRM (SUBE_KODU) VALUES (1)
    UPDATE TBLLOGPARAM SET LOGTUTULSUN = '1'
    INSERT INTO TBLLOGPARAM (SUBE_KODU, LOGTUTULSUN) VALUES (1, '1')
    UPDATE TBLMUHAPRM
    SET DOVIZLI_MUHASEBE = 'T', BASAY = 1, YUVHESAPKODU = '659-01-001', AYUVHESAPKODU = '679-01-001', MAXYUVTUT = 1
    UPDATE TBLSTOKPARAM SET OZEL_MALIYET = 'H', C_YEDEK2 = 'H'
    UPDATE TBLMRP2PARAM SET MRP_REZERVASYON_SISTEMI = 'E'

    INSERT INTO TBLSTOKDP (DEPO_KODU, DEPO_ISMI, SUBE_KODU)
    SELECT 1, 'Kartal Ana Depo', 0 UNION ALL SELECT 2, 'Ostim Depo', 1

    INSERT INTO TBLPROJE (PROJE_KODU, PROJE_ACIKLAMA, SUBE_KODU)
    SELECT 'PRJ-KONUT', 'Pendik Konut Projesi', -1
    UNION ALL SELECT 'PRJ-OFIS', 'Çankaya Ofis Binası', -1

    INSERT INTO TBLCARIPLASIYER (PLASIYER_KODU, PLASIYER_ACIKLAMA)
    SELECT 'PL01', 'Selin Aydın' UNION ALL SELECT 'PL02', 'Burak Yılmaz' UNION ALL SELECT 'PL03', 'Elif Şahin'

    -- Currencies and a rate for every day of the year and of the following January, kept once per system.
    INSERT INTO VORELK..KUR (SIRA, ISIM, KISA_ISIM, BIRIM)
    SELECT C.SIRA, C.ISIM, C.KISA, 1
    FROM (SELECT 1 SIRA, 'ABD Doları' ISIM, 'USD' KISA UNION ALL SELECT 2, 'Euro', 'EUR') C
    WHERE NOT EXISTS (SELECT 1 FROM VORELK..KUR K WHERE K.SIRA = C.SIRA)
    DECLARE @ADIM INT
    CREATE TABLE #GUN (N INT NOT NULL PRIMARY KEY)
    INSERT INTO #GUN (N) VALUES (0)
    SET @ADIM = 1
    WHILE @ADIM < 400
    BEGIN
        INSERT INTO #GUN (N) SELECT N + @ADIM FROM #GUN WHERE N + @ADIM < 400
        SET @ADIM = @ADIM * 2
    END
    INSERT INTO VORELK..YTLDOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS, EFF_ALIS, EFF_SATIS)
    SELECT C.SIRA, DATEADD(DAY, G.N, @BAS),
           ROUND((30 + G.N * 0.03) * C.ORAN, 4), ROUND((30.12 + G.N * 0.03) * C.ORAN, 4),
           ROUND((29.95 + G.N * 0.03) * C.ORAN, 4), ROUND((30.2 + G.N * 0.03) * C.ORAN, 4)
    FROM #GUN G
    CROSS JOIN (SELECT 1 SIRA, 1.0 ORAN UNION ALL SELECT 2, 1.08) C
    WHERE NOT EXISTS (SELECT 1 FROM VORELK..YTLDOVIZ D WHERE D.SIRA = C.SIRA AND D.TARIH = DATEADD(DAY, G.N, @BAS))
    DROP TABLE #GUN

    -- The uniform chart of accounts: main accounts (AGM 'A') and the working accounts under them. The customer
    -- group accounts under 120-01 and 320-01 are added with the customers.
    INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM)
    SELECT H.KOD, H.AD, CASE WHEN LEN(H.KOD) = 3 THEN 'A' ELSE 'M' END
    FROM (SELECT '100' KOD, 'KASA' AD
          UNION ALL SELECT '100-01-001', 'Merkez Kasa TL'
          UNION ALL SELECT '101', 'ALINAN ÇEKLER'
          UNION ALL SELECT '101-01-001', 'Portföydeki Müşteri Çekleri'
          UNION ALL SELECT '102', 'BANKALAR'
          UNION ALL SELECT '102-01-001', 'Anadolu Yatırım Bankası Vadesiz TL'
          UNION ALL SELECT '102-01-002', 'Anadolu Yatırım Bankası Vadesiz USD'
          UNION ALL SELECT '102-02-001', 'Karadeniz Ticaret Bankası Vadeli Mevduat'
          UNION ALL SELECT '103', 'VERİLEN ÇEKLER VE ÖDEME EMİRLERİ (-)'
          UNION ALL SELECT '103-01-001', 'Verilen Firma Çekleri'
          UNION ALL SELECT '120', 'ALICILAR'
          UNION ALL SELECT '121', 'ALACAK SENETLERİ'
          UNION ALL SELECT '121-01-001', 'Portföydeki Müşteri Senetleri'
          UNION ALL SELECT '153', 'TİCARİ MALLAR'
          UNION ALL SELECT '153-01-001', 'Hırdavat ve Nalburiye'
          UNION ALL SELECT '153-01-002', 'Elektrikli El Aletleri'
          UNION ALL SELECT '300', 'BANKA KREDİLERİ'
          UNION ALL SELECT '300-01-001', 'Karadeniz Ticaret Bankası Taksitli Kredi'
          UNION ALL SELECT '320', 'SATICILAR'
          UNION ALL SELECT '320-99-001', 'Mal Alımları Satıcı Toplamı'
          UNION ALL SELECT '321', 'BORÇ SENETLERİ'
          UNION ALL SELECT '321-01-001', 'Verilen Borç Senetleri'
          UNION ALL SELECT '500', 'SERMAYE'
          UNION ALL SELECT '500-01-001', 'Ödenmiş Sermaye'
          UNION ALL SELECT '600', 'YURT İÇİ SATIŞLAR'
          UNION ALL SELECT '600-01-001', 'Yurt İçi Mal Satışları'
          UNION ALL SELECT '621', 'SATILAN TİCARİ MALLAR MALİYETİ (-)'
          UNION ALL SELECT '621-01-001', 'Satılan Ticari Mallar Maliyeti'
          UNION ALL SELECT '642', 'FAİZ GELİRLERİ'
          UNION ALL SELECT '642-01-001', 'Mevduat Faiz Gelirleri'
          UNION ALL SELECT '659', 'DİĞER OLAĞAN GİDER VE ZARARLAR (-)'
          UNION ALL SELECT '659-01-001', 'Kuruş Farkları Gider'
          UNION ALL SELECT '679', 'DİĞER OLAĞAN GELİR VE KARLAR'
          UNION ALL SELECT '679-01-001', 'Kuruş Farkları Gelir'
          UNION ALL SELECT '770', 'GENEL YÖNETİM GİDERLERİ'
          UNION ALL SELECT '770-01-001', 'Kira, Enerji ve Hizmet Giderleri'
          UNION ALL SELECT '780', 'FİNANSMAN GİDERLERİ'
          UNION ALL SELECT '780-01-001', 'Kredi Faiz Giderleri') H

    -- Stocks of detail code 1 are hardware, of code 2 power tools; both branches book them alike.
    INSERT INTO TBLSTMUHDETAY (SUBE_KODU, MUH_DETAYKOD, ACIKLAMA, ALIS_HESABI, SATIS_HESABI, ALIS_IADE_HESABI,
                               SATIS_IADE_HESABI)
    SELECT S.SUBE_KODU, D.KOD, D.AD, D.HESAP, '600-01-001', D.HESAP, '600-01-001'
    FROM TBLSUBELER S
    CROSS JOIN (SELECT 1 KOD, 'Hırdavat' AD, '153-01-001' HESAP UNION ALL SELECT 2, 'El Aletleri', '153-01-002') D

    INSERT INTO TBLBNKSABIT (VRNBANKAKODU, BANKAISMI)
    SELECT 'ANB', 'Anadolu Yatırım Bankası' UNION ALL SELECT 'KTB', 'Karadeniz Ticaret Bankası'
    INSERT INTO TBLBNKSUBESABIT (VRNBANKAKODU, VRNSUBEKODU, BNKSUBEISMI, GENELKREDILIMIT)
    SELECT 'ANB', '0412', 'Kartal Şubesi', 5000000 UNION ALL SELECT 'KTB', '0207', 'Kızılay Şubesi', 20000000
END
GO

-- Cheques and notes: the four portfolios, their bordro lines, the guarantors of customer notes, the history of
-- each item and the number series.
--
-- The four portfolios have one shape, so that they can be read as one UNION; ZQK_CEKSENTABLOLARI makes each from
-- the same text with its own name in place of "#": TBLBCEK own (payable) cheques, TBLMCEK customer cheques,
-- TBLBSEN own notes, TBLMSEN customer notes; TBL#PARCA holds their bordro lines (A_V 'A' an incoming bordro, 'V'
-- an outgoing one) and TBL#NO their number series (SIRA_NO: the series, the year's two digits and a counter).
-- Columns of a portfolio: SC_YERI 'P' in the portfolio, 'C' given to a customer; SC_SONDUR the final state, 'O'
-- settled; SC_ALB_NO the bordro that brought the item in, SC_VERB_NO the one that sent it out; YEDEK5 'E' when
-- its local-currency amounts are to be redenominated; YEDEK7 1 on rows that the year-end transfer wrote;
-- YEDEK13 'E' when it is booked on the account of its currency; ONAYNUM and ONAYTIPI the item's approval in the
-- workflow and its letter ('A' approved, 'I' or 'U' waiting), VONAYNUM and VONAYTIPI those of its second approval.
CREATE PROCEDURE ZQK_CEKSENTABLOLARI @KOD VARCHAR(10)
AS
BEGIN
    DECLARE @SQL NVARCHAR(MAX)
    SET @SQL = REPLACE(N'CREATE TABLE TBL# (
            SC_NO           VARCHAR(15) NOT NULL,
            SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
            CARI_KOD        VARCHAR(15) NULL,
            SC_YERI         CHAR(1)     NULL,
            SC_SONDUR       CHAR(1)     NULL,
            GIRTRH          DATETIME    NULL,
            VADETRH         DATETIME    NULL,
            SC_ODETRH       DATETIME    NULL,
            SC_ALB_NO       VARCHAR(15) NULL,
            SC_VERB_NO      VARCHAR(15) NULL,
            BANKA           VARCHAR(50) NULL,
            SUBE            VARCHAR(50) NULL,
            HESAPNO         VARCHAR(30) NULL,
            BORCLU          VARCHAR(100) NULL,
            TUTAR           DECIMAL(28,8) NOT NULL DEFAULT 0,
            KURFARKI        DECIMAL(28,8) NOT NULL DEFAULT 0,
            DOVTIP          SMALLINT    NOT NULL DEFAULT 0,
            DOVTUT          DECIMAL(28,8) NOT NULL DEFAULT 0,
            FIRMADOVTUT     DECIMAL(28,8) NOT NULL DEFAULT 0,
            MUH_KOD         VARCHAR(35) NULL,
            PROJE_KODU      VARCHAR(15) NULL,
            YEDEK3          DECIMAL(28,8) NOT NULL DEFAULT 0,
            YEDEK5          CHAR(1)     NULL,
            YEDEK7          SMALLINT    NOT NULL DEFAULT 0,
            YEDEK13         CHAR(1)     NULL,
            ONAYTIPI        CHAR(1)     NULL,
            ONAYNUM         INT         NOT NULL DEFAULT 0,
            VONAYTIPI       CHAR(1)     NULL,
            VONAYNUM        INT         NOT NULL DEFAULT 0,
            CONSTRAINT PK_TBL# PRIMARY KEY (SC_NO)
        )', '#', @KOD)
    EXEC (@SQL)
    SET @SQL = REPLACE(N'CREATE INDEX TBL#_VADE ON TBL# (SUBE_KODU, VADETRH)', '#', @KOD)
    EXEC (@SQL)
    SET @SQL = REPLACE(N'CREATE TABLE TBL#PARCA (
            OTOSIRANO       INT IDENTITY(1,1) NOT NULL,
            A_V             CHAR(1)     NOT NULL,
            BORDRO_NO       VARCHAR(15) NOT NULL,
            SC_NO           VARCHAR(15) NOT NULL,
            TARIH           DATETIME    NULL,
            CARI_KOD        VARCHAR(15) NULL,
            SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
            CONSTRAINT PK_TBL#PARCA PRIMARY KEY (OTOSIRANO)
        )', '#', @KOD)
    EXEC (@SQL)
    SET @SQL = REPLACE(N'CREATE TABLE TBL#NO (
            SERI            VARCHAR(3)  NOT NULL,
            SIRA_NO         VARCHAR(15) NULL,
            ALB_NO          VARCHAR(15) NULL,
            VERB_NO         VARCHAR(15) NULL,
            CONSTRAINT PK_TBL#NO PRIMARY KEY (SERI)
        )', '#', @KOD)
    EXEC (@SQL)
END
GO
EXEC ZQK_CEKSENTABLOLARI 'BCEK'
EXEC ZQK_CEKSENTABLOLARI 'MCEK'
EXEC ZQK_CEKSENTABLOLARI 'BSEN'
EXEC ZQK_CEKSENTABLOLARI 'MSEN'
GO
DROP PROCEDURE ZQK_CEKSENTABLOLARI
GO

CREATE TABLE TBLKEFILTRA (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    BORDRO_NO       VARCHAR(15) NOT NULL,
    KEFIL           VARCHAR(100) NULL,
    ADRES           VARCHAR(200) NULL,
    CONSTRAINT PK_TBLKEFILTRA PRIMARY KEY (INCKEYNO)
)
GO

-- History of an item: TURU '1' customer cheque, '2' customer note, '3' own cheque, '4' own note.
CREATE TABLE TBLCEKSENLOG (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    SC_NO           VARCHAR(15) NOT NULL,
    TURU            CHAR(1)     NOT NULL,
    TARIH           DATETIME    NULL,
    SC_YERI         CHAR(1)     NULL,
    SC_SONDUR       CHAR(1)     NULL,
    TUTAR           DECIMAL(28,8) NOT NULL DEFAULT 0,
    ACIKLAMA        VARCHAR(50) NULL,
    CONSTRAINT PK_TBLCEKSENLOG PRIMARY KEY (INCKEYNO)
)
GO
CREATE INDEX TBLCEKSENLOG_SC ON TBLCEKSENLOG (SC_NO, TURU)
GO

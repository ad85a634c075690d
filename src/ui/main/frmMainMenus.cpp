// Menus, popup menus, toolbar and status bar of the main window.
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "platform/Values.h"
#include "ui/main/frmMain.h"

namespace {

// A caption of "-" makes a separator instead of an entry; either kind still gets the object name,
// visibility and enabled state passed in, so separators can be hidden as well (as SpaceBar48 is).
QAction* Item(QMenu* m, const char* name, const QString& caption, bool visible = true, bool enabled = true)
{
    QAction* a = caption == "-" ? m->addSeparator() : m->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setVisible(visible);
    a->setEnabled(enabled);
    return a;
}

QMenu* TopMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    // The menu is appended to the right of the bar's existing menus, so the call order of TopMenu
    // decides the order in the bar.
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// The toolbar pictures, drawn here: a simple symbol in a colour per kind.
QIcon DrawIcon(int number)
{
    // Every picture is drawn on a 32 by 32 transparent pixmap, with y growing downward. Only the
    // numbers with a case below get a symbol; any other number, including most of 1..53 that
    // BuildToolbar asks for, falls to the grey rounded square at the end.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Round caps and joins keep the short strokes of these small symbols from ending in square
    // corners; the width is 2 unless given.
    auto pen = [&](QColor c, double w = 2.0) { p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); };
    const QColor ink(40, 40, 40);
    switch (number) {
    case 1: {  // new page
        pen(ink, 1.5);
        p.setBrush(Qt::white);
        // The polygon cuts the top right corner from (20,3) to (26,9); the two lines after it draw
        // the folded flap of that corner.
        QPolygonF page({{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}});
        p.drawPolygon(page);
        p.drawLine(QPointF(20, 3), QPointF(20, 9));
        p.drawLine(QPointF(20, 9), QPointF(26, 9));
        pen(QColor(0, 140, 0), 2.5);
        // A green plus centred at (16,19): a horizontal stroke 8 wide and a vertical one 8 high.
        p.drawLine(QPointF(12, 19), QPointF(20, 19));
        p.drawLine(QPointF(16, 15), QPointF(16, 23));
        break;
    }
    case 2: {  // open folder
        pen(QColor(150, 110, 20), 1.5);
        p.setBrush(QColor(250, 205, 90));
        p.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {14, 11}, {28, 11}, {28, 27}, {3, 27}}));
        p.setBrush(QColor(255, 225, 130));
        // The second, lighter polygon is the open front flap, drawn over the back so the back
        // shows only above y=15.
        p.drawPolygon(QPolygonF({{6, 15}, {31, 15}, {27, 27}, {3, 27}}));
        break;
    }
    case 3: {  // save
        pen(QColor(20, 50, 110), 1.5);
        p.setBrush(QColor(60, 110, 190));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        // The white rectangle at the top is the shutter and the grey one at the bottom the label.
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(8, 18, 16, 10));
        break;
    }
    case 11: {  // report
        pen(ink, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 20, 26));
        pen(QColor(60, 60, 160), 1.5);
        // The loop draws text lines at y = 9, 14, 19 and 24, four in all, inside the page from y=3
        // to 29.
        for (int y = 9; y <= 24; y += 5) p.drawLine(QPointF(10, y), QPointF(22, y));
        break;
    }
    case 16: {  // spreadsheet
        pen(QColor(20, 100, 40), 1.5);
        p.setBrush(QColor(225, 245, 225));
        p.drawRect(QRectF(4, 5, 24, 22));
        // x takes 12 and 20 and y takes 11, 17 and 23, so the box is split into 3 columns and 4
        // rows.
        for (int x = 12; x < 28; x += 8) p.drawLine(QPointF(x, 5), QPointF(x, 27));
        for (int y = 11; y < 27; y += 6) p.drawLine(QPointF(4, y), QPointF(28, y));
        break;
    }
    case 7: {  // signal monitor: a peak on a screen
        pen(ink, 1.5);
        p.setBrush(QColor(230, 255, 255));
        p.drawRect(QRectF(3, 5, 26, 20));
        pen(QColor(200, 0, 0), 2);
        // Two cubic halves rise from (5,22) to a peak at (16,7) and fall back to (27,22), a peak
        // shape inside the screen.
        QPainterPath path(QPointF(5, 22));
        path.cubicTo(QPointF(13, 22), QPointF(14, 7), QPointF(16, 7));
        path.cubicTo(QPointF(18, 7), QPointF(19, 22), QPointF(27, 22));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        pen(ink, 2);
        // The short thick line under the screen, at y=28, is the stand.
        p.drawLine(QPointF(12, 28), QPointF(20, 28));
        break;
    }
    case 46: {  // measure: play
        pen(QColor(0, 110, 0), 1.5);
        p.setBrush(QColor(40, 170, 60));
        p.drawPolygon(QPolygonF({{9, 5}, {27, 16}, {9, 27}}));
        break;
    }
    case 22: {  // full automatic run: fast forward
        pen(QColor(0, 90, 150), 1.5);
        p.setBrush(QColor(40, 130, 210));
        p.drawPolygon(QPolygonF({{3, 6}, {16, 16}, {3, 26}}));
        p.drawPolygon(QPolygonF({{15, 6}, {28, 16}, {15, 26}}));
        break;
    }
    case 35: {  // instrument test: a tick in a circle
        pen(QColor(0, 100, 120), 2);
        p.setBrush(QColor(210, 240, 245));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        pen(QColor(0, 130, 60), 3);
        p.drawPolyline(QPolygonF({{10, 16}, {15, 21}, {23, 10}}));
        break;
    }
    case 12: {  // emergency stop: red octagon
        pen(QColor(120, 0, 0), 1.5);
        p.setBrush(QColor(220, 20, 20));
        QPolygonF oct;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees and stepping 45 puts flat edges at the top, bottom and
            // sides. Radius 13 about (16,16): i=0 gives about (28.0, 21.0).
            const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
            oct << QPointF(16 + 13 * std::cos(a), 16 + 13 * std::sin(a));
        }
        p.drawPolygon(oct);
        pen(Qt::white, 3);
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    }
    case 9: {  // stop: square
        pen(QColor(90, 60, 0), 1.5);
        p.setBrush(QColor(230, 150, 20));
        p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
        break;
    }
    case 17: {  // washing: drops
        pen(QColor(0, 70, 160), 1.5);
        p.setBrush(QColor(80, 160, 240));
        // Each drop starts at its tip (10,6) or (20,12) and is 16 high; s scales the drop and is 1
        // for both.
        for (auto [x, y, s] : {std::tuple{10.0, 6.0, 1.0}, {20.0, 12.0, 1.0}}) {
            QPainterPath d(QPointF(x, y));
            d.cubicTo(QPointF(x + 7 * s, y + 10 * s), QPointF(x + 6 * s, y + 16 * s), QPointF(x, y + 16 * s));
            d.cubicTo(QPointF(x - 6 * s, y + 16 * s), QPointF(x - 7 * s, y + 10 * s), QPointF(x, y));
            p.drawPath(d);
        }
        break;
    }
    case 14:    // furnace out: grey flame
    case 53: {  // furnace lit: orange flame
        // Cases 14 and 53 share one flame outline; only the colours differ, and the lit one adds a
        // yellow core drawn with no outline.
        const bool lit = number == 53;
        pen(lit ? QColor(170, 60, 0) : QColor(100, 100, 100), 1.5);
        p.setBrush(lit ? QColor(255, 130, 20) : QColor(200, 200, 200));
        QPainterPath f(QPointF(16, 3));
        f.cubicTo(QPointF(27, 13), QPointF(26, 28), QPointF(16, 29));
        f.cubicTo(QPointF(6, 28), QPointF(5, 16), QPointF(12, 10));
        f.cubicTo(QPointF(12, 16), QPointF(15, 17), QPointF(16, 3));
        p.drawPath(f);
        if (lit) {
            p.setBrush(QColor(255, 220, 60));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(12, 17, 8, 10));
        }
        break;
    }
    case 8:    // gas valve open
    case 6: {  // gas valve closed
        // The pipe is the line at y=18; the handle across the round body is vertical for 8 (open)
        // and horizontal for 6 (closed); the stem and top bar are drawn for both.
        const bool open = number == 8;
        pen(ink, 2);
        p.drawLine(QPointF(3, 18), QPointF(29, 18));
        p.setBrush(open ? QColor(60, 180, 90) : QColor(200, 60, 60));
        p.drawEllipse(QRectF(9, 11, 14, 14));
        pen(ink, 2.5);
        if (open)
            p.drawLine(QPointF(16, 12), QPointF(16, 24));
        else
            p.drawLine(QPointF(10, 18), QPointF(22, 18));
        p.drawLine(QPointF(16, 11), QPointF(16, 4));
        p.drawLine(QPointF(11, 4), QPointF(21, 4));
        break;
    }
    case 42: {  // clear the table: eraser
        pen(QColor(120, 40, 80), 1.5);
        p.setBrush(QColor(240, 150, 190));
        // The white polygon shares the lower left corner with the pink body, so it reads as the
        // eraser's tip.
        p.drawPolygon(QPolygonF({{4, 20}, {17, 7}, {28, 18}, {18, 28}, {12, 28}}));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{4, 20}, {10, 14}, {20, 24}, {16, 28}, {12, 28}}));
        break;
    }
    default: {
        pen(QColor(120, 120, 120), 1.5);
        p.setBrush(QColor(235, 235, 235));
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 4, 4);
        break;
    }
    }
    return QIcon(pm);
}

} // namespace

void frmMain::BuildMenus()
{
    // QMainWindow::menuBar makes the bar if the window has none yet.
    QMenuBar* bar = menuBar();

    // Each Item result is stored in a member, and the order of the calls is the order of the
    // entries in the menu.
    munFile = TopMenu(bar, "munFile", "文件(&F)");
    CreateDataBase = Item(munFile, "CreateDataBase", "新建方法文件");
    LoadDataBase = Item(munFile, "LoadDataBase", "打开文件");
    // The index entry is shown but disabled from the start.
    DBFileIndex = Item(munFile, "DBFileIndex", "文件索引", true, false);
    spacebar81 = Item(munFile, "spacebar81", "-");
    SaveDataBase = Item(munFile, "SaveDataBase", "保存");
    SaveElse = Item(munFile, "SaveElse", "另存为...");
    spacebar52 = Item(munFile, "spacebar52", "-");
    ExcelasName = Item(munFile, "ExcelasName", "保存成Excel文件格式");
    toExcel = Item(munFile, "toExcel", "转换数据到 Excel");
    spacebar10 = Item(munFile, "spacebar10", "-");
    ReInfo = Item(munFile, "ReInfo", "报告信息设置");
    menuPrintPreview = Item(munFile, "menuPrintPreview", "打印预览");
    // The print submenu is added to the File menu directly, so it takes its object name by hand
    // rather than through Item.
    menuPrint = munFile->addMenu("报告打印");
    menuPrint->setObjectName("menuPrint");
    PrintCondition = Item(menuPrint, "PrintCondition", "打印条件");
    PrintCurve = Item(menuPrint, "PrintCurve", "打印标准曲线");
    PrintResultData = Item(menuPrint, "PrintResultData", "打印样品原始数据");
    PrintResultReport1 = Item(menuPrint, "PrintResultReport1", "打印样品分析报告");
    PrintRSD = Item(menuPrint, "PrintRSD", "打印精密度测量报告");
    PrintDL = Item(menuPrint, "PrintDL", "打印检出限测量报告");
    PrintTest = Item(menuPrint, "PrintTest", "打印常规测试报告");
    Spacebar16 = Item(munFile, "Spacebar16", "-");
    PrintSetup = Item(munFile, "PrintSetup", "打印机设置");
    SpaceBar11 = Item(munFile, "SpaceBar11", "-");
    Exit = Item(munFile, "Exit", "退出(&X)");
    // The last three File entries start hidden; SpaceBar49 is also disabled, and only element 0 of
    // SpaceBar50 is made here, with an empty caption.
    SpaceBar48 = Item(munFile, "SpaceBar48", "-", false);
    SpaceBar49 = Item(munFile, "SpaceBar49", "曾使用的数据库文件", false, false);
    SpaceBar50[0] = Item(munFile, "SpaceBar50", "", false);

    menuInstrument = TopMenu(bar, "menuInstrument", "仪器(&I)");
    menuSetInstru = Item(menuInstrument, "menuSetInstru", "仪器配置");
    spacebar1 = Item(menuInstrument, "spacebar1", "-");
    menuSamplerAuto = Item(menuInstrument, "menuSamplerAuto", "自动进样器选择");
    spacebar97 = Item(menuInstrument, "spacebar97", "-");
    menuHgPast = Item(menuInstrument, "menuHgPast", "汞捕集装置选择");
    spacebar90 = Item(menuInstrument, "spacebar90", "-");
    menuSelfTest = Item(menuInstrument, "menuSelfTest", "仪器自检");
    spacebar2 = Item(menuInstrument, "spacebar2", "-");
    menuRs232_Set = Item(menuInstrument, "menuRs232_Set", "通讯串口设置");
    menuRs232Test = Item(menuInstrument, "menuRs232Test", "仪器通讯检测");
    menuRs232Oder = Item(menuInstrument, "menuRs232Oder", "串行通讯命令测试", false);
    Spacebar85 = Item(menuInstrument, "Spacebar85", "-");
    ChannelB = Item(menuInstrument, "ChannelB", "通道合并");
    Spacebar95 = Item(menuInstrument, "Spacebar95", "-");
    menuHCLTest = Item(menuInstrument, "menuHCLTest", "空芯阴极灯检验", false);
    menuHCLhistry = Item(menuInstrument, "menuHCLhistry", "空芯阴极灯历史记录");

    munView = TopMenu(bar, "munView", "参数控制(&P)");
    menuCondition = Item(munView, "menuCondition", "方法条件设置");
    menuMeaCondition = Item(munView, "menuMeaCondition", "测量条件设置");
    menuReStd = Item(munView, "menuReStd", "曲线校正参数设置");
    menuPump = Item(munView, "menuPump", "进样泵参数设置");
    menuAutoSam = Item(munView, "menuAutoSam", "自动进样器参数设置");
    menuQCP = Item(munView, "menuQCP", "样品测量设置");
    menuJust = Item(munView, "menuJust", "注射进样参数设置");

    munExec = TopMenu(bar, "munExec", "分析控制(&C)");
    // The first six entries of this menu, up to Spacebar80, start hidden; the measuring entries
    // from StartPrograme on are shown.
    Unix = Item(munExec, "Unix", "工作条件最佳化", false);
    AutomMax = Item(munExec, "AutomMax", "炉高参数最佳化", false);
    GasMax = Item(munExec, "GasMax", "气体流量最佳化", false);
    SampleVolume = Item(munExec, "SampleVolume", "读数时间、延迟时间及进样量最佳化", false);
    Spacebar25 = Item(munExec, "Spacebar25", "-", false);
    MonitorShow = Item(munExec, "MonitorShow", "持续测量监视", false);
    Spacebar80 = Item(munExec, "Spacebar80", "-", false);
    StartPrograme = Item(munExec, "StartPrograme", "全自动测量");
    SpaceBar13 = Item(munExec, "SpaceBar13", "-");
    menuUnBlank = Item(munExec, "menuUnBlank", "样品空白测量");
    menuStdBlank = Item(munExec, "menuStdBlank", "标准空白测量");
    Spabebar12 = Item(munExec, "Spabebar12", "-");
    standard = Item(munExec, "standard", "标准曲线测量");
    menuSample = Item(munExec, "menuSample", "未知样品测量");
    SpaceBar6 = Item(munExec, "SpaceBar6", "-");
    RSD_Measure = Item(munExec, "RSD_Measure", "精密度测量");
    DL_Measure = Item(munExec, "DL_Measure", "检出限测量");
    Sample_Test = Item(munExec, "Sample_Test", "常规测试");
    spacebar92 = Item(munExec, "spacebar92", "-");
    menuClear = Item(munExec, "menuClear", "清洗");

    Help = TopMenu(bar, "Help", "帮助(&H)");
    Information = Item(Help, "Information", "分析方法指南", false);
    SoftOprate = Item(Help, "SoftOprate", "软件操作指南");
    AboutMenu = Item(Help, "AboutMenu", "关于 Vyr ...");

    // Popup menus: top-level menus that never reach the menu bar.
    VKmenu = new QMenu("VKmenu", this);
    VKmenu->setObjectName("VKmenu");
    // The entries go into the submenu VKBlank, not into VKmenu itself, which holds only that
    // submenu.
    VKBlank = VKmenu->addMenu("VKBlank");
    VKBlank->setObjectName("VKBlank");
    menuAutoID = Item(VKBlank, "menuAutoID", "样品批量输入", false);
    spacebar30 = Item(VKBlank, "spacebar30", "-", false);
    menuInsert = Item(VKBlank, "menuInsert", "插入一个样品");
    spacebar31 = Item(VKBlank, "spacebar31", "-");
    menuDelete = Item(VKBlank, "menuDelete", "暂时删除样品");
    spacebar32 = Item(VKBlank, "spacebar32", "-");
    menuDeleteC = Item(VKBlank, "menuDeleteC", "彻底删除样品");
    spacebar35 = Item(VKBlank, "spacebar35", "-");
    btXiShi = Item(VKBlank, "btXiShi", "自动稀释样品");
    spacebar20 = Item(VKBlank, "spacebar20", "-");
    unBlankOne = Item(VKBlank, "unBlankOne", "选择样品空白…");
    spacebar34 = Item(VKBlank, "spacebar34", "-");
    menuCopy = Item(VKBlank, "menuCopy", "复制");
    RightPrint = Item(VKBlank, "RightPrint", "打印");
    RightClear = Item(VKBlank, "RightClear", "清除");
    spacebar33 = Item(VKBlank, "spacebar33", "-");
    Show_Std_Repeat = Item(VKBlank, "Show_Std_Repeat", "显示/隐藏标准曲线统计测量数据");
    Show_Hide_Repeat = Item(VKBlank, "Show_Hide_Repeat", "显示/隐藏统计测量数据");
    // Both toggles are checkable and start checked; Form_Load unchecks them without running their
    // handling, as it hides the repeat pane.
    for (QAction* a : {Show_Std_Repeat, Show_Hide_Repeat}) {
        a->setCheckable(true);
        a->setChecked(true);
    }

    // Same shape as VKmenu: an outer menu holding one submenu that carries the entries.
    Load = new QMenu("load", this);
    Load->setObjectName("Load");
    loads = Load->addMenu("loads");
    loads->setObjectName("loads");
    LoadAll = Item(loads, "LoadAll", "调入数据文件");
    spacebar40 = Item(loads, "spacebar40", "-");
    DeleteIndexFile = Item(loads, "DeleteIndexFile", "删除文件");

    P2Copy = new QMenu("P2Copy", this);
    P2Copy->setObjectName("P2Copy");
    PictureCopys = P2Copy->addMenu("PictureCopys");
    PictureCopys->setObjectName("PictureCopys");
    PictureCopy = Item(PictureCopys, "PictureCopy", "复制谱图");

    // PrintSample, buttonRc and UnBlk hold their entries directly, with no submenu between.
    PrintSample = new QMenu("PrintSample", this);
    PrintSample->setObjectName("PrintSample");
    PrintAll = Item(PrintSample, "PrintAll", "全部打印");
    PrintA = Item(PrintSample, "PrintA", "打印A道");
    PrintB = Item(PrintSample, "PrintB", "打印B道");
    PrintC = Item(PrintSample, "PrintC", "打印C道");
    PrintD = Item(PrintSample, "PrintD", "打印D道");

    buttonRc = new QMenu("buttonRc", this);
    buttonRc->setObjectName("buttonRc");
    btRcAll = Item(buttonRc, "btRcAll", "对所有样品重新计算");
    btRcOne = Item(buttonRc, "btRcOne", "对选定样品重新计算");

    UnBlk = new QMenu("UnBlk", this);
    UnBlk->setObjectName("UnBlk");
    unblkReTest = Item(UnBlk, "unblkReTest", "重测样品空白");
}

void frmMain::BuildToolbar()
{
    // Clearing first keeps a second call from appending a second set; the empty icon at index 0
    // makes image number n sit at index n, so 53 becomes index 53.
    imlToolbarIcons.clear();
    imlToolbarIcons.push_back(QIcon());  // images count from 1
    for (int i = 1; i <= 53; ++i) imlToolbarIcons.push_back(DrawIcon(i));

    // Form_Load calls tbToolBar, Label8 and Picture8 (and StatusBar1 from BuildStatusBar) without
    // checks, so these builders must run before it.
    tbToolBar = new VbToolBar(this);
    tbToolBar->setObjectName("tbToolBar");
    tbToolBar->setImageList(&imlToolbarIcons);
    addToolBar(Qt::TopToolBarArea, tbToolBar);

    // An entry with a null key stands for a separator; its other fields are not read.
    struct B {
        const char* key;
        const char* caption;
        const char* tip;
        int image;
    };
    // 21 entries: 15 buttons and 6 separators. Image 14 (grey flame) and 8 (open valve) are used
    // here, while 53 and 6, also drawn, are the other states of the same two symbols.
    static const B buttons[21] = {
        {"New", "  新建 ", "新建一个文件", 1},
        {"Open", "打开", "打开一个文件", 2},
        {"Save", "保存", "保存文件", 3},
        {nullptr, nullptr, nullptr, 0},
        {"Report", "报告", "设置样品报告信息和格式", 11},
        {"Excel", "Excel", "仪器参数和测量结果转入EXCEL表中进行分析", 16},
        {nullptr, nullptr, nullptr, 0},
        {"Static", "静态", "预热灯并给出静态监视曲线", 7},
        {"Measure", "测量", "测量样品", 46},
        {"FullAuto", "全自动", "全自动完成标准曲线和样品的测量", 22},
        {"Test", "检测", "进行仪器测试操作", 35},
        {nullptr, nullptr, nullptr, 0},
        {"EStop", "急停", "急停但不计本次测量值", 12},
        {"Stop", "停止", "停止并显示当前测量值", 9},
        {nullptr, nullptr, nullptr, 0},
        {"Wash", "清洗", "对进样系统进行清洗", 17},
        {nullptr, nullptr, nullptr, 0},
        {"Fire", "点火", "控制点火/熄火状态", 14},
        {"Gas", "关气", "打开/关闭气阀", 8},
        {nullptr, nullptr, nullptr, 0},
        {"Clear", "清除", "清除当前表格中的数据", 42},
    };
    // The key is read as Latin-1 and the caption and tip as UTF-8, since only the latter two hold
    // Chinese text.
    for (const B& b : buttons) {
        if (!b.key)
            tbToolBar->AddSeparator();
        else
            tbToolBar->AddButton(QString::fromLatin1(b.key), QString::fromUtf8(b.caption),
                                 QString::fromUtf8(b.tip), b.image);
    }

    // Step strip at the right end of the toolbar: black, yellow texts.
    auto* spacer = new QWidget(tbToolBar);
    // An expanding spacer takes the free width, pushing Picture6 to the right end of the toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbToolBar->addWidget(spacer);
    Picture6 = new QFrame(tbToolBar);
    Picture6->setObjectName("Picture6");
    // 3855 by 400 twips, turned into pixels, so the labels placed in twips below fit inside it.
    Picture6->setFixedSize(TwipsToPixels(3855), TwipsToPixels(400));
    Picture6->setStyleSheet("QFrame#Picture6 { background-color: black; }"
                            " QLabel { color: rgb(255,255,0); background: transparent; }");
    // The yellow is set both in the style sheet and in each label's palette.
    QPalette pal = Picture6->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
    QFont f("宋体");
    f.setPointSizeF(10.5);
    // These start texts stay only until Form_Load empties both labels.
    Label8[0] = new QLabel("A道曲线拟合错误！", Picture6);
    Label8[1] = new QLabel("第1步", Picture6);
    Line1[0] = new QFrame(Picture6);
    for (QLabel* l : Label8) {
        l->setFont(f);
        l->setPalette(pal);
    }
    // In twips: the first label covers 60 to 2760, the 15-wide yellow line stands at 2820, and the
    // second label covers 2900 to 3800 of the 3855-wide strip.
    MoveTw(Label8[0], 60, 60, 2700, 300);
    MoveTw(Line1[0], 2820, 30, 15, 340);
    Line1[0]->setAutoFillBackground(true);
    QPalette lp = Line1[0]->palette();
    lp.setColor(QPalette::Window, QColor(255, 255, 0));
    Line1[0]->setPalette(lp);
    MoveTw(Label8[1], 2900, 60, 900, 300);
    Label8[0]->setObjectName("Label8_0");
    Label8[1]->setObjectName("Label8_1");
    tbToolBar->addWidget(Picture6);
}

void frmMain::BuildStatusBar()
{
    // Once set, the status bar is owned by the window.
    StatusBar1 = new VbStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    setStatusBar(StatusBar1);
    struct P {
        const char* text;
        int width;
    };
    // Ten panels, caption and value by turns; the widths add up to 10400 twips.
    static const P panels[10] = {
        {"联机状态", 900}, {"YES-COM1", 1100}, {"点火状态", 900}, {"NO", 500},
        {"气阀状态", 900}, {"开", 400}, {"当前状态", 900}, {"", 2400},
        {"读数状态", 900}, {"", 1500},
    };
    for (int i = 0; i < 10; ++i)
        StatusBar1->AddPanel(QString::fromUtf8(panels[i].text), panels[i].width, i == 9);

    // Progress bar: a cyan box on the window, laid over panel 10 (its
    // coordinates are the window's, as the status bar's Top is).
    Picture8 = new QWidget(this);
    Picture8->setObjectName("Picture8");
    Picture8->setAutoFillBackground(true);
    QPalette pal = Picture8->palette();
    // The colour passes through BgrColor, from the same value Form_Load gives grid 0 as its
    // selection colour.
    pal.setColor(QPalette::Window, BgrColor(0x00FFFF00));
    Picture8->setPalette(pal);
    // This is only the start place: Form_Load sets the width to 0, puts the top 50 twips below the
    // status bar's top and hides the box.
    MoveTw(Picture8, 10840, 60, 4200, 280);
    // raise puts the box above the window's other children made so far; children made later can
    // still cover it.
    Picture8->raise();
}

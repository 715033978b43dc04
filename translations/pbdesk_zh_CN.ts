<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TfrmCommonHq</name>
    <message>
        <source>LimitUp</source>
        <translation>涨停价</translation>
    </message>
    <message>
        <source>Sale5</source>
        <translation>卖五</translation>
    </message>
    <message>
        <source>Sale4</source>
        <translation>卖四</translation>
    </message>
    <message>
        <source>Sale3</source>
        <translation>卖三</translation>
    </message>
    <message>
        <source>Sale2</source>
        <translation>卖二</translation>
    </message>
    <message>
        <source>Sale1</source>
        <translation>卖一</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>最新价</translation>
    </message>
    <message>
        <source>Buy1</source>
        <translation>买一</translation>
    </message>
    <message>
        <source>Buy2</source>
        <translation>买二</translation>
    </message>
    <message>
        <source>Buy3</source>
        <translation>买三</translation>
    </message>
    <message>
        <source>Buy4</source>
        <translation>买四</translation>
    </message>
    <message>
        <source>Buy5</source>
        <translation>买五</translation>
    </message>
    <message>
        <source>LimitDown</source>
        <translation>跌停价</translation>
    </message>
</context>
<context>
    <name>TfrmFutureSingleTradeMain</name>
    <message>
        <source>Fund</source>
        <translation>资金</translation>
    </message>
    <message>
        <source>Hq</source>
        <translation>行情</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>下单</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>持仓</translation>
    </message>
    <message>
        <source>Undeal</source>
        <translation>未成交</translation>
    </message>
    <message>
        <source>Entrust</source>
        <translation>委托</translation>
    </message>
    <message>
        <source>Deal</source>
        <translation>成交</translation>
    </message>
    <message>
        <source>the columns of Fund</source>
        <translation>资金的列</translation>
    </message>
    <message>
        <source>the columns of Hq</source>
        <translation>行情的列</translation>
    </message>
    <message>
        <source>the columns of Deal</source>
        <translation>成交的列</translation>
    </message>
    <message>
        <source>the panels</source>
        <translation>面板</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>图表</translation>
    </message>
</context>
<context>
    <name>TfrmFutureSingleTradeOrderInputGrid</name>
    <message>
        <source>ProductId</source>
        <translation>产品</translation>
    </message>
    <message>
        <source>AssetId</source>
        <translation>资产单元</translation>
    </message>
    <message>
        <source>StockCode</source>
        <translation>合约代码</translation>
    </message>
    <message>
        <source>MM</source>
        <translation>买卖</translation>
    </message>
    <message>
        <source>KP</source>
        <translation>开平</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sale</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开仓</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>平仓</translation>
    </message>
</context>
<context>
    <name>TfrmLogin</name>
    <message>
        <source>the panels</source>
        <translation>面板</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message numerus="yes">
        <source>%n entrust(s) still open at the venue keep working there after pbdesk closes. Close anyway?</source>
        <translation>
            <numerusform>交易场所仍有 %n 笔未成交委托，pbdesk 关闭后它们仍会继续有效。仍要关闭吗？</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmPb</name>
    <message>
        <source>TradeManage</source>
        <translation>交易管理</translation>
    </message>
    <message>
        <source>QueryManage</source>
        <translation>查询管理</translation>
    </message>
    <message>
        <source>StockTrade</source>
        <translation>股票交易</translation>
    </message>
    <message>
        <source>FutureTrade</source>
        <translation>期货交易</translation>
    </message>
    <message>
        <source>StockSingleTrade</source>
        <translation>股票单笔交易</translation>
    </message>
    <message>
        <source>StockMultiTrade</source>
        <translation>股票批量交易</translation>
    </message>
    <message>
        <source>FutureSingleTrade</source>
        <translation>期货单笔交易</translation>
    </message>
    <message>
        <source>FutureMultiTrade</source>
        <translation>期货批量交易</translation>
    </message>
    <message numerus="yes">
        <source>Alerts: %n unread</source>
        <translation>
            <numerusform>告警：%n 条未读</numerusform>
        </translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Warnings and errors not yet seen; click to open the Alerts panel</source>
        <translation>尚未查看的警告和错误；点击打开告警面板</translation>
    </message>
</context>
<context>
    <name>desk::AlertStore</name>
    <message>
        <source>Venue</source>
        <translation>场所</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>线路</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>成交</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>回报</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Risk</source>
        <translation>风控</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>行情</translation>
    </message>
    <message>
        <source>Desk</source>
        <translation>交易台</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>desk::Books</name>
    <message>
        <source>Entrust %1 dealt %2 at %3, outside its price %4</source>
        <translation>委托 %1 以 %3 成交 %2，超出其委托价 %4</translation>
    </message>
    <message>
        <source>Entrust %1: the venue corrected fill %2 from %3 at %4 to %5 at %6</source>
        <translation>委托 %1：交易场所将成交 %2 由 %4 成交 %3 更正为 %6 成交 %5</translation>
    </message>
    <message>
        <source>Entrust %1: the venue cancelled fill %2 of %3 at %4</source>
        <translation>委托 %1：交易场所撤销了成交 %2（%4 成交 %3）</translation>
    </message>
</context>
<context>
    <name>desk::Desk</name>
    <message>
        <source>the venue is not connected</source>
        <translation>交易场所未连接</translation>
    </message>
    <message>
        <source>not enough long position to close: %1 available</source>
        <translation type="vanished">可平多头持仓不足：可用 %1</translation>
    </message>
    <message>
        <source>not enough short position to close: %1 available</source>
        <translation type="vanished">可平空头持仓不足：可用 %1</translation>
    </message>
    <message>
        <source>no venue to send to</source>
        <translation>没有可发送的交易场所</translation>
    </message>
    <message>
        <source>Kill switch on: every open entrust asked to cancel, no new orders until released</source>
        <translation>紧急停止已开启：所有未成交委托已申请撤单，解除前不能下新单</translation>
    </message>
    <message>
        <source>Kill switch released: orders may go again</source>
        <translation>紧急停止已解除：可以重新下单</translation>
    </message>
    <message>
        <source>Entrust %1: %2</source>
        <translation>委托 %1：%2</translation>
    </message>
    <message>
        <source>not sent: the journal could not be flushed to the disk</source>
        <translation>未发送：日志无法写入磁盘</translation>
    </message>
    <message>
        <source>an alert</source>
        <translation>一条告警</translation>
    </message>
    <message>
        <source>Entrust %1 refused by the desk: %2</source>
        <translation>委托 %1 被交易台拒绝：%2</translation>
    </message>
    <message>
        <source>an entrust update</source>
        <translation>一条委托更新</translation>
    </message>
    <message>
        <source>Entrust %1 refused by the venue: %2</source>
        <translation>委托 %1 被场所拒绝：%2</translation>
    </message>
    <message>
        <source>a fill</source>
        <translation>一笔成交</translation>
    </message>
    <message>
        <source>a fill correction</source>
        <translation>一笔成交更正</translation>
    </message>
    <message>
        <source>a note</source>
        <translation>一条说明</translation>
    </message>
    <message>
        <source>a venue state</source>
        <translation>一个场所状态</translation>
    </message>
    <message>
        <source>an event</source>
        <translation type="vanished">一个事件</translation>
    </message>
    <message>
        <source>a refusal</source>
        <translation>一次拒绝</translation>
    </message>
    <message>
        <source>a mark of another seat&apos;s events</source>
        <translation>其他席位事件的标记</translation>
    </message>
    <message>
        <source>Not taken: %1</source>
        <translation>未采纳：%1</translation>
    </message>
    <message>
        <source>withdrawn by the kill switch before it went</source>
        <translation>发出前已被紧急停止撤回</translation>
    </message>
    <message>
        <source>a withdrawal</source>
        <translation>一次撤回</translation>
    </message>
    <message>
        <source>the kill switch</source>
        <translation>紧急停止</translation>
    </message>
</context>
<context>
    <name>desk::DeskWatch</name>
    <message>
        <source>No quote of %1 for %2 s, with entrusts open</source>
        <translation>%1 已 %2 秒无行情，仍有未结委托</translation>
    </message>
    <message>
        <source>Cannot connect to venue %1: %2</source>
        <translation>无法连接场所 %1：%2</translation>
    </message>
    <message>
        <source>The line to venue %1 dropped: %2</source>
        <translation>到场所 %1 的线路断开：%2</translation>
    </message>
    <message>
        <source>The line to venue %1 is up</source>
        <translation>到场所 %1 的线路已接通</translation>
    </message>
    <message>
        <source>Journal: %1</source>
        <translation>日志：%1</translation>
    </message>
    <message>
        <source>The journal writes again</source>
        <translation>日志已恢复写入</translation>
    </message>
    <message>
        <source>Not taken: %1 for entrust %2</source>
        <translation>未采纳：委托 %2 的%1</translation>
    </message>
    <message>
        <source>Entrust %1: the venue ended it counting %2 dealt; the trades of %3 have not come in %4 s</source>
        <translation>委托 %1：交易所结束该委托时计成交 %2，其中 %3 的成交回报 %4 秒内未到</translation>
    </message>
</context>
<context>
    <name>desk::FieldCaptions</name>
    <message>
        <source>Entrust date</source>
        <translation>委托日期</translation>
    </message>
    <message>
        <source>Entrust no.</source>
        <translation>委托序号</translation>
    </message>
    <message>
        <source>Batch no.</source>
        <translation>委托批号</translation>
    </message>
    <message>
        <source>Report no.</source>
        <translation>申报序号</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>产品</translation>
    </message>
    <message>
        <source>Portfolio</source>
        <translation>投资组合</translation>
    </message>
    <message>
        <source>Report code</source>
        <translation>申报代码</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>交易市场</translation>
    </message>
    <message>
        <source>Holder account</source>
        <translation>股东代码</translation>
    </message>
    <message>
        <source>Report seat</source>
        <translation>申报席位</translation>
    </message>
    <message>
        <source>Security type</source>
        <translation>证券类别</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>委托方向</translation>
    </message>
    <message>
        <source>Cash direction</source>
        <translation>资金方向</translation>
    </message>
    <message>
        <source>Security direction</source>
        <translation>证券方向</translation>
    </message>
    <message>
        <source>Report direction</source>
        <translation>申报方向</translation>
    </message>
    <message>
        <source>Entrust price</source>
        <translation>委托价格</translation>
    </message>
    <message>
        <source>Entrust qty</source>
        <translation>委托数量</translation>
    </message>
    <message>
        <source>Frozen amount</source>
        <translation>冻结金额</translation>
    </message>
    <message>
        <source>Entrust time</source>
        <translation>委托时间</translation>
    </message>
    <message>
        <source>Report time</source>
        <translation>申报时间</translation>
    </message>
    <message>
        <source>First deal time</source>
        <translation>首次成交时间</translation>
    </message>
    <message>
        <source>Deal qty</source>
        <translation>成交数量</translation>
    </message>
    <message>
        <source>Deal amount</source>
        <translation>成交金额</translation>
    </message>
    <message>
        <source>Cancelled qty</source>
        <translation>撤单数量</translation>
    </message>
    <message>
        <source>Deal count</source>
        <translation>成交笔数</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>委托状态</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>合约代码</translation>
    </message>
    <message>
        <source>Asset type</source>
        <translation>资产类别</translation>
    </message>
    <message>
        <source>Price type</source>
        <translation>价格类型</translation>
    </message>
    <message>
        <source>Deal price</source>
        <translation>成交价格</translation>
    </message>
    <message>
        <source>Instruction no.</source>
        <translation>指令序号</translation>
    </message>
    <message>
        <source>Instruction revision</source>
        <translation>指令修改序号</translation>
    </message>
    <message>
        <source>Freeze type</source>
        <translation>冻结类型</translation>
    </message>
    <message>
        <source>Investment type</source>
        <translation>投资类型</translation>
    </message>
    <message>
        <source>Auto trade no.</source>
        <translation>自动交易编号</translation>
    </message>
    <message>
        <source>Fair trade flag</source>
        <translation>公平交易标志</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>经纪商</translation>
    </message>
    <message>
        <source>Broker account</source>
        <translation>经纪商账户</translation>
    </message>
    <message>
        <source>Time in force</source>
        <translation>有效期类型</translation>
    </message>
    <message>
        <source>Confirm no.</source>
        <translation>确认号</translation>
    </message>
    <message>
        <source>Cancel no.</source>
        <translation>撤单序号</translation>
    </message>
    <message>
        <source>Valid until</source>
        <translation>有效日期</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>更新时间</translation>
    </message>
    <message>
        <source>Total deal qty</source>
        <translation>累计成交数量</translation>
    </message>
    <message>
        <source>Total deal amount</source>
        <translation>累计成交金额</translation>
    </message>
    <message>
        <source>Instruction date</source>
        <translation>指令日期</translation>
    </message>
    <message>
        <source>Seat</source>
        <translation>交易席位</translation>
    </message>
    <message>
        <source>Market valid date</source>
        <translation>市场有效日期</translation>
    </message>
    <message>
        <source>RIC</source>
        <translation>RIC代码</translation>
    </message>
    <message>
        <source>Launch flag</source>
        <translation>发起标志</translation>
    </message>
    <message>
        <source>Entrust amount</source>
        <translation>委托金额</translation>
    </message>
    <message>
        <source>Pre-sale amount</source>
        <translation>预卖金额</translation>
    </message>
    <message>
        <source>Business class</source>
        <translation>业务类别</translation>
    </message>
    <message>
        <source>Cancellable</source>
        <translation>可撤标志</translation>
    </message>
    <message>
        <source>Record no.</source>
        <translation>记录号</translation>
    </message>
    <message>
        <source>Cancel record no.</source>
        <translation>撤单记录号</translation>
    </message>
    <message>
        <source>Target portfolio</source>
        <translation>目标组合</translation>
    </message>
    <message>
        <source>Cancel flag</source>
        <translation>撤单标志</translation>
    </message>
    <message>
        <source>Allocation remainder</source>
        <translation>分配尾差</translation>
    </message>
    <message>
        <source>Asset unit</source>
        <translation>资产单元</translation>
    </message>
    <message>
        <source>DMA</source>
        <translation>DMA标志</translation>
    </message>
    <message>
        <source>External deal</source>
        <translation>外部成交标志</translation>
    </message>
    <message>
        <source>Algo order no.</source>
        <translation>算法订单号</translation>
    </message>
    <message>
        <source>Composite no.</source>
        <translation>复合编号</translation>
    </message>
    <message>
        <source>Branch report no.</source>
        <translation>分支申报序号</translation>
    </message>
    <message>
        <source>Instance no.</source>
        <translation>实例编号</translation>
    </message>
    <message>
        <source>Counterparty seat</source>
        <translation>对手席位</translation>
    </message>
    <message>
        <source>Agreement no.</source>
        <translation>约定号</translation>
    </message>
    <message>
        <source>Application done</source>
        <translation>申请完成标志</translation>
    </message>
    <message>
        <source>Target investment type</source>
        <translation>目标投资类型</translation>
    </message>
    <message>
        <source>Scheme no.</source>
        <translation>方案编号</translation>
    </message>
    <message>
        <source>Term</source>
        <translation>期限</translation>
    </message>
    <message>
        <source>Counterparty contract</source>
        <translation>对手合同号</translation>
    </message>
    <message>
        <source>Trigger price</source>
        <translation>触发价格</translation>
    </message>
    <message>
        <source>Contract no.</source>
        <translation>合同号</translation>
    </message>
    <message>
        <source>Open/close</source>
        <translation>开平方向</translation>
    </message>
    <message>
        <source>FIX sent</source>
        <translation>FIX发送标志</translation>
    </message>
    <message>
        <source>Original no.</source>
        <translation>原始序号</translation>
    </message>
    <message>
        <source>Third-party ref.</source>
        <translation>第三方编号</translation>
    </message>
    <message>
        <source>Entrust origin</source>
        <translation>委托来源</translation>
    </message>
    <message>
        <source>QZV flag</source>
        <translation>QZV标志</translation>
    </message>
    <message>
        <source>Counterparty account</source>
        <translation>对手股东代码</translation>
    </message>
    <message>
        <source>Adviser</source>
        <translation>投资顾问</translation>
    </message>
    <message>
        <source>Deal no.</source>
        <translation>成交序号</translation>
    </message>
    <message>
        <source>Special flag</source>
        <translation>特殊标志</translation>
    </message>
    <message>
        <source>Trace no.</source>
        <translation>跟踪号</translation>
    </message>
    <message>
        <source>Transaction ref.</source>
        <translation>交易参考号</translation>
    </message>
    <message>
        <source>External system</source>
        <translation>外部系统编号</translation>
    </message>
    <message>
        <source>Min. qty</source>
        <translation>最小成交数量</translation>
    </message>
    <message>
        <source>Trade option</source>
        <translation>交易选项</translation>
    </message>
    <message>
        <source>Depository frozen</source>
        <translation>存管冻结金额</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>MAC address</source>
        <translation>MAC地址</translation>
    </message>
    <message>
        <source>Disk serial no.</source>
        <translation>硬盘序列号</translation>
    </message>
    <message>
        <source>Adviser station</source>
        <translation>投顾站点</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>机构编号</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>部门编号</translation>
    </message>
    <message>
        <source>Auto-drop flag</source>
        <translation>自动废单标志</translation>
    </message>
    <message>
        <source>Reserve flag</source>
        <translation>预留标志</translation>
    </message>
    <message>
        <source>Counterparty</source>
        <translation>交易对手</translation>
    </message>
    <message>
        <source>Repo days</source>
        <translation>回购天数</translation>
    </message>
    <message>
        <source>Original contract no.</source>
        <translation>原合同号</translation>
    </message>
    <message>
        <source>Terminal info</source>
        <translation>终端信息</translation>
    </message>
    <message>
        <source>Original open date</source>
        <translation>原开仓日期</translation>
    </message>
    <message>
        <source>Venue deal no.</source>
        <translation>成交编号</translation>
    </message>
    <message>
        <source>Motion no.</source>
        <translation>议案编号</translation>
    </message>
    <message>
        <source>Business subclass</source>
        <translation>业务子类</translation>
    </message>
    <message>
        <source>Nicked flag</source>
        <translation>NICKED标志</translation>
    </message>
    <message>
        <source>Iceberg qty</source>
        <translation>冰山数量</translation>
    </message>
    <message>
        <source>Counterparty trader</source>
        <translation>对手交易员</translation>
    </message>
    <message>
        <source>Function no.</source>
        <translation>功能号</translation>
    </message>
    <message>
        <source>Entrust flag</source>
        <translation>委托标志</translation>
    </message>
    <message>
        <source>Frozen difference</source>
        <translation>冻结差额</translation>
    </message>
    <message>
        <source>Confirm time</source>
        <translation>确认时间</translation>
    </message>
    <message>
        <source>Long/short</source>
        <translation>持仓方向</translation>
    </message>
    <message>
        <source>Position qty</source>
        <translation>持仓数量</translation>
    </message>
    <message>
        <source>Available qty</source>
        <translation>可用数量</translation>
    </message>
    <message>
        <source>Average price</source>
        <translation>持仓均价</translation>
    </message>
    <message>
        <source>Last price</source>
        <translation>最新价</translation>
    </message>
    <message>
        <source>Floating P/L</source>
        <translation>浮动盈亏</translation>
    </message>
    <message>
        <source>Today&apos;s qty</source>
        <translation>今仓数量</translation>
    </message>
    <message>
        <source>Yesterday&apos;s qty</source>
        <translation>昨仓数量</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>保证金</translation>
    </message>
    <message>
        <source>Realized P/L</source>
        <translation>平仓盈亏</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>资金余额</translation>
    </message>
    <message>
        <source>Frozen funds</source>
        <translation>冻结资金</translation>
    </message>
    <message>
        <source>Available funds</source>
        <translation>可用资金</translation>
    </message>
    <message>
        <source>Margin used</source>
        <translation>占用保证金</translation>
    </message>
    <message>
        <source>Fees</source>
        <translation>手续费</translation>
    </message>
    <message>
        <source>Risk ratio %</source>
        <translation>风险度(%)</translation>
    </message>
    <message>
        <source>Limit up</source>
        <translation>涨停价</translation>
    </message>
    <message>
        <source>Ask 5</source>
        <translation>卖五价</translation>
    </message>
    <message>
        <source>Ask 5 vol.</source>
        <translation>卖五量</translation>
    </message>
    <message>
        <source>Ask 4</source>
        <translation>卖四价</translation>
    </message>
    <message>
        <source>Ask 4 vol.</source>
        <translation>卖四量</translation>
    </message>
    <message>
        <source>Ask 3</source>
        <translation>卖三价</translation>
    </message>
    <message>
        <source>Ask 3 vol.</source>
        <translation>卖三量</translation>
    </message>
    <message>
        <source>Ask 2</source>
        <translation>卖二价</translation>
    </message>
    <message>
        <source>Ask 2 vol.</source>
        <translation>卖二量</translation>
    </message>
    <message>
        <source>Ask 1</source>
        <translation>卖一价</translation>
    </message>
    <message>
        <source>Ask 1 vol.</source>
        <translation>卖一量</translation>
    </message>
    <message>
        <source>Bid 1</source>
        <translation>买一价</translation>
    </message>
    <message>
        <source>Bid 1 vol.</source>
        <translation>买一量</translation>
    </message>
    <message>
        <source>Bid 2</source>
        <translation>买二价</translation>
    </message>
    <message>
        <source>Bid 2 vol.</source>
        <translation>买二量</translation>
    </message>
    <message>
        <source>Bid 3</source>
        <translation>买三价</translation>
    </message>
    <message>
        <source>Bid 3 vol.</source>
        <translation>买三量</translation>
    </message>
    <message>
        <source>Bid 4</source>
        <translation>买四价</translation>
    </message>
    <message>
        <source>Bid 4 vol.</source>
        <translation>买四量</translation>
    </message>
    <message>
        <source>Bid 5</source>
        <translation>买五价</translation>
    </message>
    <message>
        <source>Bid 5 vol.</source>
        <translation>买五量</translation>
    </message>
    <message>
        <source>Limit down</source>
        <translation>跌停价</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Severity</source>
        <translation>级别</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>告警</translation>
    </message>
</context>
<context>
    <name>desk::FixVenue</name>
    <message>
        <source>connecting to %1</source>
        <translation type="vanished">正在连接 %1</translation>
    </message>
    <message>
        <source>not connected to the venue</source>
        <translation type="vanished">未连接交易场所</translation>
    </message>
    <message>
        <source>not sent: %1</source>
        <translation type="vanished">未发送：%1</translation>
    </message>
    <message>
        <source>connected to %1</source>
        <translation type="vanished">已连接 %1</translation>
    </message>
    <message>
        <source>connection to %1 lost; reconnecting</source>
        <translation type="vanished">与 %1 的连接已断开，正在重连</translation>
    </message>
    <message>
        <source>cannot connect to %1; retrying every %2 s</source>
        <translation type="vanished">无法连接 %1，每 %2 秒重试</translation>
    </message>
</context>
<context>
    <name>desk::Journal</name>
    <message>
        <source>cannot create the journal&apos;s folder %1</source>
        <translation>无法创建日志文件夹 %1</translation>
    </message>
    <message>
        <source>the journal %1 is in use by another pbdesk (process %2)</source>
        <translation>日志 %1 正被另一个 pbdesk 使用（进程 %2）</translation>
    </message>
    <message>
        <source>cannot write in the journal&apos;s folder %1</source>
        <translation>无法写入日志文件夹 %1</translation>
    </message>
    <message>
        <source>cannot open the journal %1: %2</source>
        <translation>无法打开日志 %1：%2</translation>
    </message>
    <message>
        <source>the journal %1 cannot be read (%2); it is kept as it is: move it away to trade</source>
        <translation>无法读取日志 %1（%2）；文件保持原样：移走后才能交易</translation>
    </message>
    <message>
        <source>the journal %1 is of version %2, not %3; it is kept as it is: move it away to trade</source>
        <translation>日志 %1 的版本为 %2，不是 %3；文件保持原样：移走后才能交易</translation>
    </message>
    <message>
        <source>cannot create the journal %1: %2</source>
        <translation>无法创建日志 %1：%2</translation>
    </message>
    <message>
        <source>cannot write the journal %1: %2</source>
        <translation>无法写入日志 %1：%2</translation>
    </message>
    <message>
        <source>cannot flush the journal %1 to the disk</source>
        <translation>无法将日志 %1 写入磁盘</translation>
    </message>
    <message>
        <source>%1 (trading day %2, seat %3)</source>
        <translation>%1（交易日 %2，席位 %3）</translation>
    </message>
    <message>
        <source>the connection to the server is lost</source>
        <translation>与服务器的连接已断开</translation>
    </message>
    <message>
        <source>no answer to %1</source>
        <translation>%1 无应答</translation>
    </message>
    <message>
        <source>cannot connect to %1: %2</source>
        <translation>无法连接 %1：%2</translation>
    </message>
    <message>
        <source>cannot set up the session with %1: %2</source>
        <translation>无法与 %1 建立会话：%2</translation>
    </message>
    <message>
        <source>cannot take the seat in %1: %2</source>
        <translation>无法在 %1 中占用席位：%2</translation>
    </message>
    <message>
        <source>the journal %1 is in use by another pbdesk (process %2 on %3)</source>
        <translation>日志 %1 正被另一个 pbdesk 使用（%3 上的进程 %2）</translation>
    </message>
    <message>
        <source>the journal %1 is in use by another pbdesk</source>
        <translation>日志 %1 正被另一个 pbdesk 使用</translation>
    </message>
    <message>
        <source>the database lost events it had on its disk (seq %1 to %2)</source>
        <translation>数据库丢失了已写入磁盘的事件（序号 %1 至 %2）</translation>
    </message>
    <message>
        <source>the journal %1 was written by another pbdesk while the connection was down</source>
        <translation>连接中断期间，日志 %1 被另一个 pbdesk 写入</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a PostgreSQL URL (postgresql://user@host:port/database)</source>
        <translation>“%1”不是 PostgreSQL URL（postgresql://user@host:port/database）</translation>
    </message>
    <message>
        <source>the URL holds a password: give it in PGPASSWORD or ~/.pgpass instead</source>
        <translation>URL 中含有密码：请改在 PGPASSWORD 或 ~/.pgpass 中提供</translation>
    </message>
    <message>
        <source>the URL %1 names no database (postgresql://user@host:port/database)</source>
        <translation>URL %1 未指明数据库（postgresql://user@host:port/database）</translation>
    </message>
    <message>
        <source>the journal in %1 needs a trading day and a seat, not &quot;%2&quot; and &quot;%3&quot;</source>
        <translation>%1 中的日志需要交易日和席位，而不是“%2”和“%3”</translation>
    </message>
    <message>
        <source>the journal %1 needs Qt&apos;s PostgreSQL driver, which is not installed (on Debian: apt-get install libqt6sql6-psql)</source>
        <translation>日志 %1 需要 Qt 的 PostgreSQL 驱动，但尚未安装（Debian 上：apt-get install libqt6sql6-psql）</translation>
    </message>
    <message>
        <source>the journal %1 cannot be read (%2)</source>
        <translation>无法读取日志 %1（%2）</translation>
    </message>
    <message>
        <source>cannot read the journal&apos;s database %1: %2</source>
        <translation>无法读取日志数据库 %1：%2</translation>
    </message>
    <message>
        <source>the database %1 holds tables meta or event that are not a journal&apos;s; they are kept as they are: give the journal a database of its own</source>
        <translation>数据库 %1 中的 meta 或 event 表不属于日志；已原样保留：请为日志单独提供一个数据库</translation>
    </message>
    <message>
        <source>the journal&apos;s database %1 is of version %2, newer than %3; it is kept as it is: trade with a newer pbdesk</source>
        <translation>日志数据库 %1 的版本为 %2，比 %3 新；已原样保留：请使用更新的 pbdesk 交易</translation>
    </message>
    <message>
        <source>cannot make the journal&apos;s tables in %1: %2</source>
        <translation>无法在 %1 中建立日志表：%2</translation>
    </message>
    <message>
        <source>%1 of its %2 events read</source>
        <translation>%2 条事件只读出 %1 条</translation>
    </message>
    <message>
        <source>cannot read the journal %1: %2</source>
        <translation>无法读取日志 %1：%2</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>未打开</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>未连接</translation>
    </message>
</context>
<context>
    <name>desk::Order</name>
    <message>
        <source>unknown product &quot;%1&quot;</source>
        <translation>未知产品“%1”</translation>
    </message>
    <message>
        <source>unknown asset unit &quot;%1&quot;</source>
        <translation>未知资产单元“%1”</translation>
    </message>
    <message>
        <source>asset unit %1 belongs to product %2, not to product %3</source>
        <translation>资产单元 %1 属于产品 %2，不属于产品 %3</translation>
    </message>
    <message>
        <source>unknown instrument &quot;%1&quot;</source>
        <translation>未知合约“%1”</translation>
    </message>
    <message>
        <source>unknown investment type &quot;%1&quot;</source>
        <translation>未知投资类型“%1”</translation>
    </message>
    <message>
        <source>no direction chosen: Buy or Sale</source>
        <translation>未选择买卖方向：买入或卖出</translation>
    </message>
    <message>
        <source>neither Open nor Close chosen</source>
        <translation>未选择开仓或平仓</translation>
    </message>
    <message>
        <source>the amount must be a whole number above 0</source>
        <translation>数量必须是大于 0 的整数</translation>
    </message>
    <message>
        <source>the amount %1 is above the maximum %2</source>
        <translation>数量 %1 超过上限 %2</translation>
    </message>
    <message>
        <source>unknown price type &quot;%1&quot;</source>
        <translation>未知价格类型“%1”</translation>
    </message>
    <message>
        <source>the price must be above 0 with at most two decimals</source>
        <translation>价格必须大于 0，且最多两位小数</translation>
    </message>
    <message>
        <source>the price %1 is outside today&apos;s limits %2 to %3</source>
        <translation>价格 %1 超出今日涨跌停范围 %2 至 %3</translation>
    </message>
    <message>
        <source>the amount %1 is not a whole number of lots of %2</source>
        <translation>数量 %1 不是每手 %2 的整数倍</translation>
    </message>
    <message>
        <source>the price %1 is not a whole number of ticks of %2</source>
        <translation>价格 %1 不是最小变动价位 %2 的整数倍</translation>
    </message>
</context>
<context>
    <name>desk::PreTradeRisk</name>
    <message>
        <source>the price %1 is %2 from the last price %3 (%4 %): send it?</source>
        <translation>价格 %1 偏离最新价 %3 达 %2（%4 %）：确定发送？</translation>
    </message>
    <message>
        <source>the kill switch is on: no new orders until it is released</source>
        <translation>紧急停止已开启：解除前不能下新单</translation>
    </message>
    <message>
        <source>price band: %1 is more than %2 % from the last price %3</source>
        <translation>价格偏离：%1 偏离最新价 %3 超过 %2 %</translation>
    </message>
    <message>
        <source>price band: %1 is more than %2 ticks from the last price %3</source>
        <translation>价格偏离：%1 偏离最新价 %3 超过 %2 个最小变动价位</translation>
    </message>
    <message>
        <source>order rate: %1 orders of asset unit %2 in the last second, the limit is %3</source>
        <translation>下单频率：资产单元 %2 最近一秒已下 %1 笔，上限为 %3</translation>
    </message>
    <message>
        <source>position limit: %1 lots of %2 held and working with this order, the limit is %3</source>
        <translation>持仓限额：%2 持仓及在途开仓连同本单共 %1 手，上限为 %3</translation>
    </message>
    <message>
        <source>position limit: %1 lots in asset unit %2 held and working with this order, the limit is %3</source>
        <translation>持仓限额：资产单元 %2 持仓及在途开仓连同本单共 %1 手，上限为 %3</translation>
    </message>
    <message>
        <source>margin limit: %1 in use and frozen and %2 for this order, the limit is %3</source>
        <translation>保证金限额：已占用及冻结 %1，本单需 %2，上限为 %3</translation>
    </message>
    <message>
        <source>self-trade: it would deal with the desk&apos;s own entrust %1 (%2 %3 at %4)</source>
        <translation>自成交：将与本台自己的委托 %1 成交（%2 %3 手，价格 %4）</translation>
    </message>
    <message>
        <source>buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>market</source>
        <translation>市价</translation>
    </message>
    <message>
        <source>no quote for %1 yet</source>
        <translation>%1 尚无行情</translation>
    </message>
    <message>
        <source>the limits of %1 are not known yet: a market-type order cannot be priced</source>
        <translation>尚不知道 %1 的涨跌停价：市价类委托无法计价</translation>
    </message>
    <message>
        <source>not enough funds: %1 needed, %2 available</source>
        <translation>资金不足：需要 %1，可用 %2</translation>
    </message>
    <message>
        <source>today&apos;s </source>
        <translation>今</translation>
    </message>
    <message>
        <source>yesterday&apos;s </source>
        <translation>昨</translation>
    </message>
    <message>
        <source>not enough %1long position to close: %2 available</source>
        <translation>可平%1多头持仓不足：可用 %2</translation>
    </message>
    <message>
        <source>not enough %1short position to close: %2 available</source>
        <translation>可平%1空头持仓不足：可用 %2</translation>
    </message>
    <message>
        <source>Cancel limit: %1 cancels of %2 asked today, the limit is %3; entrust %4 not cancelled</source>
        <translation>撤单限额：%2 今日已撤单 %1 次，上限为 %3；委托 %4 未撤</translation>
    </message>
    <message>
        <source>%1 cancels of %2 asked today; no more than %3 are allowed</source>
        <translation>%2 今日已撤单 %1 次；上限为 %3 次</translation>
    </message>
</context>
<context>
    <name>desk::SeatFollower</name>
    <message>
        <source>Entrust %1 of seat %2 not cancelled: only its own seat can cancel it</source>
        <translation>席位 %2 的委托 %1 未撤销：只有其所属席位可以撤销</translation>
    </message>
    <message>
        <source>Entrust %1 of seat %2: its seat is asked to cancel it</source>
        <translation>席位 %2 的委托 %1：已请其所属席位撤销</translation>
    </message>
</context>
<context>
    <name>desk::SimVenue</name>
    <message>
        <source>the simulated venue restarted before answering</source>
        <translation>模拟交易场所在应答前已重启</translation>
    </message>
</context>
<context>
    <name>fix::FixVenue</name>
    <message>
        <source>connecting to %1</source>
        <translation>正在连接 %1</translation>
    </message>
    <message>
        <source>no answer from the venue in %1 s: asked where it stands</source>
        <translation>交易场所 %1 秒内未应答：已查询其状态</translation>
    </message>
    <message>
        <source>not connected to the venue</source>
        <translation>未连接到交易场所</translation>
    </message>
    <message>
        <source>not sent: %1</source>
        <translation>未发送：%1</translation>
    </message>
    <message>
        <source>connected to %1</source>
        <translation>已连接到 %1</translation>
    </message>
    <message>
        <source>connection to %1 lost; reconnecting</source>
        <translation>与 %1 的连接已断开；正在重连</translation>
    </message>
    <message>
        <source>cannot connect to %1 over TLS: the handshake failed (a certificate not trusted?); retrying every %2 s</source>
        <translation>无法通过 TLS 连接 %1：握手失败（证书不受信任？）；每 %2 秒重试</translation>
    </message>
    <message>
        <source>cannot connect to %1; retrying every %2 s</source>
        <translation>无法连接 %1；每 %2 秒重试</translation>
    </message>
    <message>
        <source>cancel refused: %1</source>
        <translation>撤单被拒：%1</translation>
    </message>
    <message>
        <source>the venue keeps the order</source>
        <translation>交易场所保留该委托</translation>
    </message>
    <message>
        <source>not sent again after the line came back: older than %1 s</source>
        <translation>线路恢复后未重发：已超过 %1 秒</translation>
    </message>
    <message>
        <source>refused by the venue</source>
        <translation>被交易场所拒绝</translation>
    </message>
    <message>
        <source>the venue counts %1 dealt, the desk %2</source>
        <translation>交易场所计成交 %1，本台计 %2</translation>
    </message>
    <message>
        <source>The venue refuses status requests (%1): the desk asks it no more where an order stands</source>
        <translation>交易所拒绝状态查询（%1）：不再向其查询委托状态</translation>
    </message>
    <message>
        <source>a report for order %1, which this desk did not send</source>
        <translation>委托 %1 的回报，但本终端未发出该委托</translation>
    </message>
    <message>
        <source>%1 for order %2</source>
        <translation>委托 %2：%1</translation>
    </message>
    <message>
        <source>%1 dealt while the desk did not hear, booked from the venue&apos;s count at %2</source>
        <translation>%1 在断线期间成交，按交易所计数以 %2 入账</translation>
    </message>
</context>
<context>
    <name>pb::DockLayout</name>
    <message>
        <source>%1 was saved in another place</source>
        <translation>%1 保存在另一位置</translation>
    </message>
    <message>
        <source>%1 has an impossible size</source>
        <translation>%1 的尺寸不可能</translation>
    </message>
    <message>
        <source>%1 has unreadable settings</source>
        <translation>%1 的设置无法读取</translation>
    </message>
    <message>
        <source>%1 cannot float</source>
        <translation>%1 无法浮动</translation>
    </message>
    <message>
        <source>the floating window of %1 has an impossible size</source>
        <translation>%1 的浮动窗口尺寸不可能</translation>
    </message>
    <message>
        <source>the floating window of %1 lies off every screen</source>
        <translation>%1 的浮动窗口不在任何屏幕上</translation>
    </message>
    <message>
        <source>%1 cannot dock back</source>
        <translation>%1 无法停靠回原处</translation>
    </message>
    <message>
        <source>two of its panels are named %1</source>
        <translation>其中两个面板都名为 %1</translation>
    </message>
    <message>
        <source>it names %1, which this window does not have</source>
        <translation>它提到了此窗口没有的 %1</translation>
    </message>
    <message>
        <source>it does not mention %1</source>
        <translation>其中没有 %1</translation>
    </message>
    <message>
        <source>the page in front of %1 is not one of its pages</source>
        <translation>%1 的前台页面不是它的页面</translation>
    </message>
</context>
<context>
    <name>pb::DockSite</name>
    <message>
        <source>Save layout</source>
        <translation>保存布局</translation>
    </message>
    <message>
        <source>Restore saved layout</source>
        <translation>恢复已保存的布局</translation>
    </message>
    <message>
        <source>Reset layout</source>
        <translation>重置布局</translation>
    </message>
</context>
<context>
    <name>pb::Grid</name>
    <message>
        <source>Drag a column header here to group by that column</source>
        <translation>拖动列标题到此处，按该列分组</translation>
    </message>
    <message>
        <source>the view is not in this grid</source>
        <translation>视图不在此表格中</translation>
    </message>
    <message>
        <source>its settings are unreadable</source>
        <translation>其设置无法读取</translation>
    </message>
    <message>
        <source>it names column %1, which the view does not have</source>
        <translation>它提到了视图没有的列 %1</translation>
    </message>
    <message>
        <source>it names column %1 twice</source>
        <translation>它两次提到列 %1</translation>
    </message>
    <message>
        <source>it does not mention column %1</source>
        <translation>其中没有列 %1</translation>
    </message>
    <message>
        <source>it hides every column</source>
        <translation>它隐藏了所有列</translation>
    </message>
    <message>
        <source>column %1 has an impossible width</source>
        <translation>列 %1 的宽度不可能</translation>
    </message>
    <message>
        <source>it sorts by column %1, which the view does not have</source>
        <translation>它按视图没有的列 %1 排序</translation>
    </message>
    <message>
        <source>its sort order is unreadable</source>
        <translation>其排序无法读取</translation>
    </message>
    <message>
        <source>the view is gone</source>
        <translation>视图已不存在</translation>
    </message>
</context>
<context>
    <name>pb::GridColumnChooser</name>
    <message>
        <source>Search columns</source>
        <translation>搜索列</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>全部显示</translation>
    </message>
</context>
<context>
    <name>pb::GridExporter</name>
    <message>
        <source>the workbook could not be made</source>
        <translation>无法生成工作簿</translation>
    </message>
    <message>
        <source>more rows than a worksheet holds</source>
        <translation>行数超过工作表容量</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Excel workbook (*.xlsx)</source>
        <translation>Excel 工作簿 (*.xlsx)</translation>
    </message>
    <message numerus="yes">
        <source>Exporting %n row(s)…</source>
        <translation>
            <numerusform>正在导出 %n 行…</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to export.</source>
        <translation>没有可导出的内容。</translation>
    </message>
    <message>
        <source>The grid to export is gone.</source>
        <translation>要导出的表格已不存在。</translation>
    </message>
    <message>
        <source>%1: this build cannot write XLSX.</source>
        <translation>%1：此版本无法写入 XLSX。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Writing the files…</source>
        <translation>正在写入文件…</translation>
    </message>
</context>
<context>
    <name>pb::LayoutKeeper</name>
    <message>
        <source>The layout could not be saved to %1.</source>
        <translation>布局无法保存到 %1。</translation>
    </message>
    <message>
        <source>Layout saved.</source>
        <translation>布局已保存。</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>Layout reset to its design; the saved layout is kept.</source>
        <translation>布局已重置为设计布局；已保存的布局仍保留。</translation>
    </message>
    <message>
        <source>Layout reset to its design except %1.</source>
        <translation>布局已重置为设计布局，%1 除外。</translation>
    </message>
    <message>
        <source>There is no saved layout.</source>
        <translation>没有已保存的布局。</translation>
    </message>
    <message>
        <source>Saved layout ignored: %1 cannot be read.</source>
        <translation>已忽略保存的布局：%1 无法读取。</translation>
    </message>
    <message>
        <source>Saved layout ignored: it was written by another version of the program.</source>
        <translation>已忽略保存的布局：它由其他版本的程序写入。</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>not readable</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>%1 (not part of this window)</source>
        <translation>%1（不属于此窗口）</translation>
    </message>
    <message>
        <source>Saved layout restored.</source>
        <translation>已恢复保存的布局。</translation>
    </message>
    <message>
        <source>Saved layout ignored: %1.</source>
        <translation>已忽略保存的布局：%1。</translation>
    </message>
    <message>
        <source>Saved layout restored except %1.</source>
        <translation>已恢复保存的布局，%1 除外。</translation>
    </message>
</context>
<context>
    <name>pb::PriceChart</name>
    <message>
        <source>%1  O %2  H %3  L %4  C %5  V %6</source>
        <translation>%1  开 %2  高 %3  低 %4  收 %5  量 %6</translation>
    </message>
</context>
<context>
    <name>pb::Ribbon</name>
    <message>
        <source>FILE</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
</context>
<context>
    <name>pbdesk</name>
    <message>
        <source>Replaying the day&apos;s journal…</source>
        <translation>正在重放当日日志…</translation>
    </message>
    <message>
        <source>Reading the reference file…</source>
        <translation>正在读取参考数据文件…</translation>
    </message>
</context>
<context>
    <name>pbdesk::AlertsForm</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Warnings and errors</source>
        <translation>警告和错误</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Filter by source or text</source>
        <translation>按来源或内容筛选</translation>
    </message>
</context>
<context>
    <name>pbdesk::ChartForm</name>
    <message>
        <source>Limit up</source>
        <translation>涨停</translation>
    </message>
    <message>
        <source>Limit down</source>
        <translation>跌停</translation>
    </message>
    <message>
        <source>Bought %1 at %2, %3</source>
        <translation>买入 %1 手，价格 %2，%3</translation>
    </message>
    <message>
        <source>Sold %1 at %2, %3</source>
        <translation>卖出 %1 手，价格 %2，%3</translation>
    </message>
</context>
<context>
    <name>pbdesk::CheckLine</name>
    <message>
        <source>Sent as entrust %1.</source>
        <translation>已发送，委托号 %1。</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>未发送：%1</translation>
    </message>
</context>
<context>
    <name>pbdesk::EntrustActions</name>
    <message numerus="yes">
        <source>Asked to cancel %n open entrust(s)</source>
        <translation>
            <numerusform>已申请撤销 %n 笔未成交委托</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Asked to cancel %n open entrust(s) of %1</source>
        <translation>
            <numerusform>已申请撤销 %1 的 %n 笔未成交委托</numerusform>
        </translation>
    </message>
    <message>
        <source>The venue cannot be asked about entrust %1 now</source>
        <translation>现在无法向交易场所查询委托 %1</translation>
    </message>
    <message>
        <source>Asked the venue where entrust %1 stands</source>
        <translation>已向交易场所查询委托 %1 的状态</translation>
    </message>
    <message>
        <source>Cancel entrust</source>
        <translation>撤单</translation>
    </message>
    <message>
        <source>Ask the venue where it stands</source>
        <translation>向交易场所查询状态</translation>
    </message>
    <message>
        <source>Cancel all</source>
        <translation>全部撤单</translation>
    </message>
    <message>
        <source>Cancel all of this instrument</source>
        <translation>撤销该合约全部委托</translation>
    </message>
    <message>
        <source>Kill switch: cancel all and stop orders</source>
        <translation>紧急停止：全部撤单并停止下单</translation>
    </message>
</context>
<context>
    <name>pbdesk::GridExports</name>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Export the day into</source>
        <translation>导出当日数据到</translation>
    </message>
    <message>
        <source>Nothing was exported: %1</source>
        <translation>未导出任何内容：%1</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>已导出到 %1</translation>
    </message>
    <message>
        <source>Export the day…</source>
        <translation>导出当日数据…</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>导出…</translation>
    </message>
</context>
<context>
    <name>pbdesk::OrderPanelBinding</name>
    <message>
        <source>The venue is not connected: nothing can be sent</source>
        <translation>交易场所未连接：无法发送</translation>
    </message>
    <message>
        <source>Would be refused: %1</source>
        <translation>将被拒绝：%1</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
</context>
<context>
    <name>pbdesk::StoreGrids</name>
    <message>
        <source>the columns of Entrust</source>
        <translation>委托的列</translation>
    </message>
    <message>
        <source>the columns of Undeal</source>
        <translation>未成交的列</translation>
    </message>
    <message>
        <source>the columns of Position</source>
        <translation>持仓的列</translation>
    </message>
    <message>
        <source>the columns of Fund</source>
        <translation>资金的列</translation>
    </message>
    <message>
        <source>the columns of Hq</source>
        <translation>行情的列</translation>
    </message>
    <message>
        <source>the columns of Alerts</source>
        <translation>告警的列</translation>
    </message>
</context>
<context>
    <name>pbdesk::VenueState</name>
    <message>
        <source>No venue</source>
        <translation>无交易场所</translation>
    </message>
    <message>
        <source>running</source>
        <translation>运行中</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Venue %1: %2, seed %3</source>
        <translation>交易场所 %1：%2，种子 %3</translation>
    </message>
    <message>
        <source>Venue %1: %2 (%3)</source>
        <translation>交易场所 %1：%2（%3）</translation>
    </message>
    <message>
        <source>Venue %1: %2</source>
        <translation>交易场所 %1：%2</translation>
    </message>
    <message>
        <source>; nothing can be sent: %1</source>
        <translation>；无法发送：%1</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LiveDesk</name>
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
        <source>Venue %1: %2</source>
        <translation>交易场所 %1：%2</translation>
    </message>
    <message>
        <source>Venue %1: %2 (%3)</source>
        <translation>交易场所 %1：%2（%3）</translation>
    </message>
    <message>
        <source>; nothing can be sent: %1</source>
        <translation>；无法发送：%1</translation>
    </message>
</context>
<context>
    <name>TFutureSingleTradeLiveBinder</name>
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
        <source>Not sent: %1</source>
        <translation>未发送：%1</translation>
    </message>
    <message>
        <source>Sent as entrust %1.</source>
        <translation>已发送，委托号 %1。</translation>
    </message>
    <message>
        <source>Would be refused: %1</source>
        <translation>将被拒绝：%1</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Cancel entrust</source>
        <translation>撤单</translation>
    </message>
    <message>
        <source>Not sent: the venue is not connected</source>
        <translation>未发送：交易场所未连接</translation>
    </message>
    <message>
        <source>The venue is not connected: nothing can be sent</source>
        <translation>交易场所未连接：无法发送</translation>
    </message>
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
</context>
<context>
    <name>desk::Desk</name>
    <message>
        <source>no quote for %1 yet</source>
        <translation>%1 尚无行情</translation>
    </message>
    <message>
        <source>not enough funds: %1 needed, %2 available</source>
        <translation>资金不足：需要 %1，可用 %2</translation>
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
        <source>the limits of %1 are not known yet: a market-type order cannot be priced</source>
        <translation>尚不知道 %1 的涨跌停价：市价类委托无法计价</translation>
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
    <message>
        <source>not sent: the journal could not be flushed to the disk</source>
        <translation>未发送：日志无法写入磁盘</translation>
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
</TS>

#include "plan/OrderPlacement.h"

#include <algorithm>

namespace quorlin {

// A run of plays of one ad that aim at one avail: they come one after another in the order of
// placement, since nothing else sorts between them.
struct OrderPlacement::Aim {
    Instant start = 0;  // of the avail aimed at
    std::size_t rank = 0;  // of the ad among the day's orders: fewer allowed avails per play first
    std::size_t ad = 0;
    std::size_t position = 0;  // of that avail in the ad's allowed avails
    std::int64_t plays = 0;
};

namespace {

using Wide = __int128;

// The first play i of N whose aim floor((2i+1)a / 2N) is at position j or later.
std::int64_t FirstPlayAimingAt(std::int64_t j, std::int64_t a, std::int64_t n)
{
    if (j >= a)
        return n;
    // (2i+1)a >= 2Nj  <=>  i >= (2Nj - a) / 2a
    const Wide numerator = Wide{2} * n * j - a;
    if (numerator <= 0)
        return 0;
    const Wide denominator = Wide{2} * a;
    return static_cast<std::int64_t>((numerator + denominator - 1) / denominator);
}

// The position floor((2i+1)a / 2N) that play i of N <= a aims at. A day has fewer than 2^31
// avails, so the product fits 64 bits.
std::int64_t AimOfPlay(std::int64_t i, std::int64_t a, std::int64_t n)
{
    return (2 * i + 1) * a / (2 * n);
}

// The most plays a gap of apart seconds leaves room for among avails starting at these instants.
std::int64_t PlaysApartAllows(const std::vector<Instant>& starts, std::int64_t apart)
{
    std::int64_t plays = 0;
    std::optional<Instant> last;
    for (const Instant start : starts) {
        if (!last || start - *last >= apart) {
            ++plays;
            last = start;
        }
    }
    return plays;
}

}  // namespace

bool OrderPlacement::HasRoom(std::size_t ad, std::size_t avail, const DayPlan& plan,
                             std::int64_t budget) const
{
    const PlanAd& a = m_ads[ad];
    const std::vector<std::size_t>& placed = m_placed[ad];
    const auto next = std::lower_bound(placed.begin(), placed.end(), avail);
    if ((next != placed.end() && *next == avail) || a.duration > budget - m_seconds[avail])
        return false;
    if (a.group >= 0 && m_groupIn[static_cast<std::size_t>(a.group)][avail])
        return false;
    if (a.rules->apart) {
        const std::int64_t gap = std::int64_t{*a.rules->apart} * 60;
        const Instant start = plan.avails[avail].start;
        if (next != placed.end() && plan.avails[*next].start - start < gap)
            return false;
        if (next != placed.begin() && start - plan.avails[*std::prev(next)].start < gap)
            return false;
    }
    return true;
}

void OrderPlacement::Put(std::size_t ad, std::size_t avail)
{
    const PlanAd& a = m_ads[ad];
    std::vector<std::size_t>& placed = m_placed[ad];
    placed.insert(std::lower_bound(placed.begin(), placed.end(), avail), avail);
    m_seconds[avail] += a.duration;
    if (a.group >= 0)
        m_groupIn[static_cast<std::size_t>(a.group)][avail] = 1;
    m_spots.push_back({avail, a.firstRow, a.group});
}

void OrderPlacement::Place(DayPlan& plan, std::int64_t budget)
{
    const std::size_t avails = plan.avails.size();
    m_spots.clear();
    m_seconds.assign(avails, 0);
    m_placed.assign(m_ads.size(), {});
    m_groupIn.assign(m_groups, std::vector<char>());

    // Each ordered ad's allowed avails, and its aims. An ad without hours has every avail.
    m_everyAvail.resize(avails);
    for (std::size_t v = 0; v < avails; ++v)
        m_everyAvail[v] = v;
    m_ownAllowed.resize(m_ads.size());
    std::vector<const std::vector<std::size_t>*> allowed(m_ads.size(), &m_everyAvail);
    std::vector<std::int64_t> ordered(m_ads.size(), 0);  // N, per ad
    std::vector<std::size_t> adOfOrder;  // per entry of plan.orders
    std::vector<Aim> aims;
    for (std::size_t ad = 0; ad < m_ads.size(); ++ad) {
        const PlanAd& a = m_ads[ad];
        if (!a.ordered)
            continue;
        const std::int64_t n = a.rules->OrderOfDay(plan.broadcastDate).value_or(0);
        ordered[ad] = n;
        plan.orders.push_back({a.firstRow, n, 0});
        adOfOrder.push_back(ad);
        if (n <= 0)
            continue;
        if (a.group >= 0 && m_groupIn[static_cast<std::size_t>(a.group)].empty())
            m_groupIn[static_cast<std::size_t>(a.group)].assign(avails, 0);
        if (!a.rules->hours.empty()) {
            std::vector<std::size_t>& own = m_ownAllowed[ad];
            own.clear();
            for (std::size_t v = 0; v < avails; ++v) {
                if (a.entry->AllowsClock(plan.avails[v].local.time))
                    own.push_back(v);
            }
            allowed[ad] = &own;
        }
        const std::vector<std::size_t>& list = *allowed[ad];
        const auto count = static_cast<std::int64_t>(list.size());
        const auto aimAt = [&](std::int64_t j, std::int64_t plays) {
            aims.push_back({plan.avails[list[static_cast<std::size_t>(j)]].start, 0, ad,
                            static_cast<std::size_t>(j), plays});
        };
        if (n <= count) {
            // At most one play aims at each position (aims lie a/N >= 1 apart): one aim per play.
            for (std::int64_t i = 0; i < n; ++i)
                aimAt(AimOfPlay(i, count, n), 1);
        } else {
            // More plays than positions: the plays that aim at each position, counted.
            std::int64_t first = 0;
            for (std::int64_t j = 0; j < count; ++j) {
                const std::int64_t next = FirstPlayAimingAt(j + 1, count, n);
                if (next > first)
                    aimAt(j, next - first);
                first = next;
            }
        }
    }
    // The ads that aim somewhere, ranked once: fewer allowed avails per ordered play first
    // (a1/N1 < a2/N2, compared without division), then the first row first. Aims then sort by
    // instant and rank alone.
    std::vector<std::size_t> ranked;
    for (std::size_t ad = 0; ad < m_ads.size(); ++ad) {
        if (ordered[ad] > 0 && !allowed[ad]->empty())
            ranked.push_back(ad);
    }
    std::sort(ranked.begin(), ranked.end(), [&](std::size_t x, std::size_t y) {
        const Wide left = Wide{static_cast<std::int64_t>(allowed[x]->size())} * ordered[y];
        const Wide right = Wide{static_cast<std::int64_t>(allowed[y]->size())} * ordered[x];
        return left != right ? left < right : m_ads[x].firstRow < m_ads[y].firstRow;
    });
    std::vector<std::size_t> rankOf(m_ads.size(), 0);
    for (std::size_t r = 0; r < ranked.size(); ++r)
        rankOf[ranked[r]] = r;
    for (Aim& aim : aims)
        aim.rank = rankOf[aim.ad];
    std::sort(aims.begin(), aims.end(), [](const Aim& x, const Aim& y) {
        return x.start != y.start ? x.start < y.start : x.rank < y.rank;
    });

    // Room only shrinks as plays are placed: once a play of an ad finds none, no later one will.
    std::vector<char> exhausted(m_ads.size(), 0);
    for (const Aim& aim : aims) {
        const std::vector<std::size_t>& list = *allowed[aim.ad];
        for (std::int64_t play = 0; play < aim.plays && !exhausted[aim.ad]; ++play) {
            bool put = false;
            for (std::size_t step = 0; !put; ++step) {
                const bool earlier = step <= aim.position;
                const bool later = aim.position + step < list.size();
                if (!earlier && !later)
                    break;
                for (const int side : {-1, 1}) {
                    if ((side < 0 && !earlier) || (side > 0 && !later) || (step == 0 && side > 0))
                        continue;
                    const std::size_t v = list[side < 0 ? aim.position - step : aim.position + step];
                    if (HasRoom(aim.ad, v, plan, budget)) {
                        Put(aim.ad, v);
                        put = true;
                        break;
                    }
                }
            }
            if (!put)
                exhausted[aim.ad] = 1;
        }
    }

    // How each order went.
    for (std::size_t k = 0; k < plan.orders.size(); ++k) {
        DayOrder& order = plan.orders[k];
        const std::size_t ad = adOfOrder[k];
        order.placed = static_cast<std::int64_t>(m_placed[ad].size());
        if (order.placed >= order.ordered)
            continue;
        const std::vector<std::size_t>& list = *allowed[ad];
        Shortfall shortfall{order.row, order.ordered, order.placed, ShortfallReason::Full, 0};
        const auto count = static_cast<std::int64_t>(list.size());
        if (count < order.ordered) {
            shortfall.reason = ShortfallReason::FewerAvails;
            shortfall.room = count;
        } else if (const std::optional<int>& apart = m_ads[ad].rules->apart) {
            std::vector<Instant> starts;
            starts.reserve(list.size());
            for (const std::size_t v : list)
                starts.push_back(plan.avails[v].start);
            const std::int64_t room = PlaysApartAllows(starts, std::int64_t{*apart} * 60);
            if (room < order.ordered) {
                shortfall.reason = ShortfallReason::Apart;
                shortfall.room = room;
            }
        }
        plan.shortfalls.push_back(shortfall);
    }
    std::sort(m_spots.begin(), m_spots.end(), [](const Spot& x, const Spot& y) {
        return x.avail != y.avail ? x.avail < y.avail : x.row < y.row;
    });
}

}  // namespace quorlin

# One row of bench/run's table from paired repetitions (the i-th of ours ran next to the i-th of
# the peer): the medians of both sides, the median of the ratios and their spread (lowest and
# highest), and the goal. Variables: label, unit, goal (empty for none), ours and peer (the
# repetitions' values, separated by blanks). With interval=1 the spread is instead the 95 %
# confidence interval of the median ratio, with the number of pairs; with check=W the row is not
# printed, only "within" when that interval lies within +-W (0.03: 3 %) of the median, else "wide".
function sort(v, n,    i, j, t) {
  for (i = 2; i <= n; i++)
    for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
}
function median(v, n) {
  sort(v, n)
  return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
# The ranks of the sorted values that bound the median's 95 % confidence interval: the number of
# values below the median is binomial (n, 1/2), taken as normal.
function lowRank(n,    k) {
  k = int(n / 2 - 0.98 * sqrt(n) + 0.5)
  return k < 1 ? 1 : k
}
function highRank(n,    k) {
  k = int(n / 2 + 1 + 0.98 * sqrt(n) + 0.5)
  return k > n ? n : k
}
function shown(x) {
  return x >= 1000 ? sprintf("%.0f", x) : x >= 100 ? sprintf("%.1f", x) : sprintf("%.2f", x)
}
BEGIN {
  n = split(ours, a, " ")
  m = split(peer, b, " ")
  if (n == 0 || n != m) {
    if (check != "") { print "wide"; exit }
    printf "%-46s no result (%d and %d repetitions that ran)\n", label, n, m
    exit
  }
  for (i = 1; i <= n; i++) r[i] = a[i] / b[i]
  ratio = median(r, n)  # sorts r
  if (check != "") {
    print (r[highRank(n)] <= ratio * (1 + check) && r[lowRank(n)] >= ratio * (1 - check)) \
      ? "within" : "wide"
    exit
  }
  if (interval) {
    spread = sprintf("%.3f-%.3f (95 %% of the median; %d pairs)", r[lowRank(n)], r[highRank(n)], n)
    ratioShown = sprintf("%6.3f", ratio)
  } else {
    spread = sprintf("%5.2f-%-5.2f", r[1], r[n])
    ratioShown = sprintf("%6.2f", ratio)
  }
  verdict = goal == "" ? "" : sprintf("goal <= %.2f x %s", goal, ratio <= goal + 0 ? "met" : "MISSED")
  printf "%-46s %9s %-2s %9s %-2s %s x  %s  %s\n", label, shown(median(a, n)), unit,
    shown(median(b, n)), unit, ratioShown, spread, verdict
}

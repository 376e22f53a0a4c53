# One row of bench/run's table from paired repetitions (the i-th of ours ran next to the i-th of
# the peer): the medians of both sides, the median of the ratios and their spread (lowest and
# highest), and the goal. Variables: label, unit, goal (empty for none), ours and peer (the
# repetitions' values, separated by blanks).
function median(v, n,    i, j, t) {
  for (i = 2; i <= n; i++)
    for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function shown(x) {
  return x >= 1000 ? sprintf("%.0f", x) : x >= 100 ? sprintf("%.1f", x) : sprintf("%.2f", x)
}
BEGIN {
  n = split(ours, a, " ")
  m = split(peer, b, " ")
  if (n == 0 || n != m) {
    printf "%-46s no result (%d and %d repetitions that ran)\n", label, n, m
    exit
  }
  low = 1e300; high = 0
  for (i = 1; i <= n; i++) {
    r[i] = a[i] / b[i]
    if (r[i] < low) low = r[i]
    if (r[i] > high) high = r[i]
  }
  ratio = median(r, n)
  verdict = goal == "" ? "" : sprintf("goal <= %.2f x %s", goal, ratio <= goal + 0 ? "met" : "MISSED")
  printf "%-46s %9s %-2s %9s %-2s %6.2f x  %5.2f-%-5.2f  %s\n", label, shown(median(a, n)), unit,
    shown(median(b, n)), unit, ratio, low, high, verdict
}

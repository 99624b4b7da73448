# Groups a heaptrack flame-graph file of leaked bytes ("outer;...;inner bytes" a line) by the
# six innermost named frames below the allocator's own (bare addresses of libraries without
# symbols are passed over), so that the same stack in two runs can be compared. Prints
# "frames<TAB>bytes" lines, the frames innermost first.
{
  bytes = $NF
  stack = substr($0, 1, length($0) - length($NF) - 1)
  n = split(stack, frames, ";")
  key = ""
  kept = 0
  for (i = n; i >= 1 && kept < 6; --i) {
    f = frames[i]
    sub(/ \([^)]*\)$/, "", f)
    if (f ~ /^0x/ || f ~ /^(malloc|calloc|realloc|posix_memalign|aligned_alloc|operator new|g_malloc|g_malloc0|g_realloc|g_try_malloc|g_slice_alloc|g_slice_alloc0|g_memdup|g_strdup|g_strndup)/)
      continue
    key = key (kept ? " < " : "") f
    ++kept
  }
  sum[key] += bytes
}
END { for (k in sum) printf "%s\t%d\n", k, sum[k] }

# Sums a heaptrack flame-graph file of leaked bytes ("outer;...;inner bytes" a line) by
# whose code made each allocation: the innermost frame, below the allocator's own, that
# belongs to a known owner decides (frames of libraries without symbols are bare addresses
# and are passed over). Prints "owner bytes" lines.
{
  bytes = $NF
  stack = substr($0, 1, length($0) - length($NF) - 1)
  n = split(stack, frames, ";")
  owner = "other"
  for (i = n; i >= 1; --i) {
    f = frames[i]
    # "name (file.c)" when the library has its debug information.
    sub(/ \([^)]*\)$/, "", f)
    if (f ~ /^(malloc|calloc|realloc|posix_memalign|aligned_alloc|operator new|g_malloc|g_malloc0|g_realloc|g_try_malloc|g_slice_alloc|g_slice_alloc0|g_memdup|g_strdup|g_strndup)/)
      continue
    if (f ~ /^(platform|framework|bench|test)::/ || f ~ /^T[A-Z][A-Za-z0-9]*::/ || f ~ /^(main|Format[A-Za-z]*|RotateMarquee)\(/) { owner = "ours"; break }
    if (f ~ /^_?gst/ || f ~ /^Gst/ || f ~ /^_?g_/ || f ~ /^gobject_/ || f ~ /^fluid_/) { owner = "gstreamer-glib"; break }
    if (f ~ /^pa_/ || f ~ /^pulse/) { owner = "pulseaudio"; break }
    if (f ~ /^Q[A-Za-z]/ || f ~ /^q[A-Za-z_]+/) { owner = "qt"; break }
    if (f ~ /^(Fc|FT_|hb_|xcb_|X[A-Z])/) { owner = "fonts-x"; break }
  }
  sum[owner] += bytes
}
END { for (o in sum) printf "%s %d\n", o, sum[o] }
